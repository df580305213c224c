#include "selection_style.h"

#include <QAbstractItemView>

namespace kestrune::ui {

void showSelectionInHighlight(QAbstractItemView* view) {
    view->setStyleSheet(QStringLiteral("QAbstractItemView::item:selected { background: "
                                       "palette(highlight); color: palette(highlighted-text); }"));
}

} // namespace kestrune::ui
