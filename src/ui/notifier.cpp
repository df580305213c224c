#include "notifier.h"

#include <QMessageBox>
#include <QPushButton>

namespace kestrune::ui {

void MessageBoxNotifier::notify(QWidget* parent, const QString& title, const QString& text) {
    QMessageBox::information(parent, title, text, QMessageBox::Ok);
}

Answer MessageBoxNotifier::ask(QWidget* parent, const QString& title, const QString& text,
                               Question question) {
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
    if (question == Question::SaveDiscardCancel) {
        QPushButton* save = box.addButton(QStringLiteral("保存"), QMessageBox::AcceptRole);
        QPushButton* discard =
            box.addButton(QStringLiteral("不保存"), QMessageBox::DestructiveRole);
        QPushButton* cancel = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
        box.setDefaultButton(save);
        box.setEscapeButton(cancel);
        box.exec();
        if (box.clickedButton() == save)
            return Answer::Save;
        return box.clickedButton() == discard ? Answer::Discard : Answer::Cancel;
    }
    QPushButton* yes = box.addButton(QStringLiteral("是"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("否"), QMessageBox::NoRole);
    box.setDefaultButton(question == Question::YesNo ? yes : no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes ? Answer::Yes : Answer::No;
}

} // namespace kestrune::ui
