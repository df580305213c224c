#include "grid_placement.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QWidget>

namespace kestrune::ui {

void place(QGridLayout& grid, QWidget* widget, Cell cell, Padding padding,
           Qt::Alignment alignment) {
    auto* box = new QHBoxLayout;
    box->setContentsMargins(padding.horizontal, padding.vertical, padding.horizontal,
                            padding.vertical);
    box->addWidget(widget, 0, alignment);
    grid.addLayout(box, cell.row, cell.column, cell.rowSpan, cell.columnSpan);
}

} // namespace kestrune::ui
