#include "list_keys.h"

#include <QKeyEvent>

namespace kestrune::ui {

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

} // namespace kestrune::ui
