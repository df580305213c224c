#include "list_keys.h"

#include <QKeyEvent>
#include <QWidget>

namespace kestrune::ui {

namespace {

struct ListKey {
    enum class What { None, Move, Pick, Close };
    What what = What::None;
    int step = 0; // rows, for a move
};

ListKey listKeyOf(const QKeyEvent& key) {
    using What = ListKey::What;
    switch (key.key()) {
    case Qt::Key_Down:
        return {What::Move, 1};
    case Qt::Key_Up:
        return {What::Move, -1};
    case Qt::Key_PageDown:
        return {What::Move, 10};
    case Qt::Key_PageUp:
        return {What::Move, -10};
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return {What::Pick, 0};
    case Qt::Key_Escape:
        return {What::Close, 0};
    default:
        return {};
    }
}

} // namespace

bool applyListKey(QEvent* event, QWidget* popup, const std::function<void(int)>& move,
                  const std::function<void()>& pick) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const ListKey key = listKeyOf(*static_cast<QKeyEvent*>(event));
    switch (key.what) {
    case ListKey::What::Move:
        move(key.step);
        return true;
    case ListKey::What::Pick:
        pick();
        return true;
    case ListKey::What::Close:
        popup->hide();
        return true;
    default:
        return false;
    }
}

} // namespace kestrune::ui
