#include "notifier.h"

#include "qt_text.h"
#include "user_messages.h"

#include <QInputDialog>
#include <QLineEdit>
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
        QPushButton* save = box.addButton(toQt(messages::kSaveButton), QMessageBox::AcceptRole);
        QPushButton* discard =
            box.addButton(toQt(messages::kDiscardButton), QMessageBox::DestructiveRole);
        QPushButton* cancel = box.addButton(toQt(messages::kCancelButton), QMessageBox::RejectRole);
        box.setDefaultButton(save);
        box.setEscapeButton(cancel);
        box.exec();
        if (box.clickedButton() == save)
            return Answer::Save;
        return box.clickedButton() == discard ? Answer::Discard : Answer::Cancel;
    }
    QPushButton* yes = box.addButton(toQt(messages::kYesButton), QMessageBox::YesRole);
    QPushButton* no = box.addButton(toQt(messages::kNoButton), QMessageBox::NoRole);
    box.setDefaultButton(question == Question::YesNo ? yes : no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes ? Answer::Yes : Answer::No;
}

std::optional<QString> MessageBoxNotifier::askText(QWidget* parent, const QString& title,
                                                   const QString& text, const QString& initial) {
    bool accepted = false;
    const QString answer =
        QInputDialog::getText(parent, title, text, QLineEdit::Normal, initial, &accepted);
    if (!accepted)
        return std::nullopt;
    return answer;
}

} // namespace kestrune::ui
