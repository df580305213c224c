#pragma once

class QKeyEvent;

namespace kestrune::ui {

// What a key typed in a filter box over a list does: the arrows and the page
// keys move the choice by `step` rows, Return picks it, Escape closes.
struct ListKey {
    enum class What { None, Move, Pick, Close };
    What what = What::None;
    int step = 0;
};

ListKey listKeyOf(const QKeyEvent& key);

} // namespace kestrune::ui
