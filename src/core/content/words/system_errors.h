#pragma once

#include "platform_file.h"

#include <string>
#include <string_view>
#include <system_error>

namespace kestrune::messages {

// A system error in the program's words, the system's own text after them
// in brackets: "没有权限（Permission denied）". An error the program has no
// words for is the system's text alone.
std::string systemError(const std::error_code& code, std::string_view systemText);
std::string systemError(const platform::FileError& error);

} // namespace kestrune::messages
