#pragma once

#include "check_command.h"
#include "module_check.h"

#include <ostream>
#include <string_view>

namespace kestrune::cli {

// One finding about the file or folder at `path`, as `format` prints it.
void printFinding(std::ostream& out, CheckFormat format, std::string_view path,
                  const Finding& finding);

} // namespace kestrune::cli
