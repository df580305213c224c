#pragma once

#include <Qt>

class QGridLayout;
class QWidget;

namespace kestrune::ui {

// Outer padding in pixels on each side of a widget in its grid cell.
struct Padding {
    int horizontal = 0;
    int vertical = 0;
};

struct Cell {
    int row;
    int column;
    int rowSpan = 1;
    int columnSpan = 1;
};

// Puts `widget` into a cell of `grid` with outer padding, at its own size,
// by default in the middle of the cell, as a grid without stretching places it.
void place(QGridLayout& grid, QWidget* widget, Cell cell, Padding padding = {},
           Qt::Alignment alignment = Qt::AlignCenter);

} // namespace kestrune::ui
