#pragma once

#include <functional>

class QWidget;

namespace kestrune::app {

// Runs the editor in the current folder: reads the content tree's names,
// opens the window and runs until it is closed. `shown`, if given, is called
// once the window is shown (the start-up benchmark watches for its first paint).
int runEditor(int argc, char* argv[], const std::function<void(QWidget&)>& shown = {});

} // namespace kestrune::app
