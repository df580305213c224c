#pragma once

#include <functional>

class QEvent;
class QWidget;

namespace kestrune::ui {

// Does what a key press in the filter box over the list of `popup` asks:
// the arrows and the page keys `move` the choice by a step, Return picks it,
// Escape hides the popup. False for any other event or key.
bool applyListKey(QEvent* event, QWidget* popup, const std::function<void(int)>& move,
                  const std::function<void()>& pick);

} // namespace kestrune::ui
