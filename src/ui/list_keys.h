#pragma once

#include <functional>

class QEvent;
class QKeyEvent;
class QWidget;

namespace kestrune::ui {

// What a key typed in a filter box over a list does: the arrows and the page
// keys move the choice by `step` rows, Return picks it, Escape closes.
struct ListKey {
    enum class What { None, Move, Pick, Close };
    What what = What::None;
    int step = 0;
};

ListKey listKeyOf(const QKeyEvent& key);

// Does what a key press in the filter box of `popup` asks: `move` by a step,
// `pick`, or hide the popup. False for any other event or key.
bool applyListKey(QEvent* event, QWidget* popup, const std::function<void(int)>& move,
                  const std::function<void()>& pick);

} // namespace kestrune::ui
