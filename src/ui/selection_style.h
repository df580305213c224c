#pragma once

class QAbstractItemView;

namespace kestrune::ui {

// Draws the chosen row of a list in the palette's highlight. Some styles
// (Windows') draw the selection of a list without the focus, or of a box's
// open list, barely visible.
void showSelectionInHighlight(QAbstractItemView* view);

} // namespace kestrune::ui
