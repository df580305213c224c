#include "named_box_opener.h"

#include "panel_words.h"
#include "qt_text.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextBlock>

#include <memory>

namespace kestrune::ui {

NamedBoxOpener::NamedBoxOpener(QObject* owner, QWidget* clicked, NameAt nameAt,
                               std::function<QMenu*()> standardMenu, QString unavailable)
    : QObject(owner), clicked_(clicked), nameAt_(std::move(nameAt)),
      standardMenu_(std::move(standardMenu)), unavailable_(std::move(unavailable)) {
    owner->installEventFilter(this);
    if (clicked != nullptr) {
        clicked->installEventFilter(this);
        clicked->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(clicked, &QWidget::customContextMenuRequested, this, &NamedBoxOpener::showMenu);
    }
}

NamedBoxOpener::NamedBoxOpener(QComboBox* box, QString unavailable)
    : NamedBoxOpener(
          box, box->lineEdit(), [box](const QPoint*) { return box->currentText(); },
          [box] { return box->lineEdit()->createStandardContextMenu(); }, std::move(unavailable)) {}

NamedBoxOpener::NamedBoxOpener(QPlainTextEdit* lines, QString unavailable)
    : NamedBoxOpener(
          lines, lines->viewport(),
          [lines](const QPoint* at) {
              const QTextCursor cursor =
                  at != nullptr ? lines->cursorForPosition(*at) : lines->textCursor();
              return cursor.block().text();
          },
          [lines] { return lines->createStandardContextMenu(); }, std::move(unavailable)) {}

void NamedBoxOpener::ask(const QString& name) {
    if (unavailable_.isEmpty() && !name.isEmpty())
        emit requested(name);
}

bool NamedBoxOpener::eventFilter(QObject* watched, QEvent* event) {
    // Only input is looked at: other events also come while the box is
    // being taken apart.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F12) {
        ask(nameAt_(nullptr));
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress && watched == clicked_) {
        const auto* click = static_cast<QMouseEvent*>(event);
        if (click->button() == Qt::LeftButton && (click->modifiers() & Qt::ControlModifier)) {
            const QPoint at = click->position().toPoint();
            ask(nameAt_(&at));
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void NamedBoxOpener::showMenu(const QPoint& at) {
    std::unique_ptr<QMenu> menu(standardMenu_());
    emit menuMade(menu.get());
    menu->addSeparator();
    const QString name = nameAt_(&at);
    QAction* open = menu->addAction(toQt(messages::openNamedAction(fromQt(name))));
    open->setShortcut(QKeySequence(Qt::Key_F12));
    if (!unavailable_.isEmpty()) {
        open->setEnabled(false);
        open->setToolTip(unavailable_);
        menu->setToolTipsVisible(true);
    } else if (name.isEmpty()) {
        open->setEnabled(false);
    }
    if (menu->exec(clicked_->mapToGlobal(at)) == open)
        ask(name);
}

} // namespace kestrune::ui
