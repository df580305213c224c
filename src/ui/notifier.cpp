#include "notifier.h"

#include <QMessageBox>

namespace kestrune::ui {

void MessageBoxNotifier::notify(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox::information(parent, title, text, QMessageBox::Ok);
}

} // namespace kestrune::ui
