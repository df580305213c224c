#include "named_box_opener.h"

#include "qt_text.h"
#include "user_messages.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

#include <memory>

namespace kestrune::ui {

NamedBoxOpener::NamedBoxOpener(QComboBox* box, QString unavailable)
    : QObject(box), box_(box), unavailable_(std::move(unavailable)) {
    box->installEventFilter(this);
    if (QLineEdit* line = box->lineEdit()) {
        line->installEventFilter(this);
        line->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(line, &QLineEdit::customContextMenuRequested, this, &NamedBoxOpener::showMenu);
    }
}

bool NamedBoxOpener::eventFilter(QObject* watched, QEvent* event) {
    // Only input is looked at: other events also come while the box is
    // being taken apart.
    const auto openable = [this] {
        return unavailable_.isEmpty() && !box_->currentText().isEmpty();
    };
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F12) {
        if (openable())
            emit requested();
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress && watched == box_->lineEdit()) {
        const auto* click = static_cast<QMouseEvent*>(event);
        if (click->button() == Qt::LeftButton && (click->modifiers() & Qt::ControlModifier)) {
            if (openable())
                emit requested();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void NamedBoxOpener::showMenu(const QPoint& at) {
    QLineEdit* line = box_->lineEdit();
    std::unique_ptr<QMenu> menu(line->createStandardContextMenu());
    menu->addSeparator();
    QAction* open = menu->addAction(toQt(messages::openNamedAction(fromQt(box_->currentText()))));
    open->setShortcut(QKeySequence(Qt::Key_F12));
    if (!unavailable_.isEmpty()) {
        open->setEnabled(false);
        open->setToolTip(unavailable_);
        menu->setToolTipsVisible(true);
    } else if (box_->currentText().isEmpty()) {
        open->setEnabled(false);
    }
    if (menu->exec(line->mapToGlobal(at)) == open)
        emit requested();
}

} // namespace kestrune::ui
