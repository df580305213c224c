#pragma once

#include <QString>

namespace kestrune::ui {

// A text widget's tooltip for the text it holds: `toolTip` as it is, or, when
// the text holds formatting codes, rich text with `toolTip` above the text as
// the game shows it (its colours on a dark ground, one line per line).
QString toolTipWithPreview(const QString& toolTip, const QString& text);

} // namespace kestrune::ui
