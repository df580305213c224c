#include "command_line.h"

namespace kestrune::cli {

std::vector<std::string> programArguments(int argc, char* argv[]) {
    return {argv, argv + argc};
}

void useConsoleText() {}

} // namespace kestrune::cli
