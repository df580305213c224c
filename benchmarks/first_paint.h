#pragma once

class QWidget;

namespace kestrune::bench {

// Once `window` has painted for the first time, prints "painted MAXRSS_KB"
// on standard output and ends the application.
void reportFirstPaint(QWidget& window);

} // namespace kestrune::bench
