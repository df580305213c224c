#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// How the commands print paths and texts.
namespace kestrune::cli {

// A path as short as the working folder `here` allows: relative to it where
// it can be, else as it is.
std::string shownPath(const std::filesystem::path& path, const std::filesystem::path& here);

// A JSON string; the text is UTF-8 and stays so, control characters escaped.
std::string jsonString(std::string_view text);

} // namespace kestrune::cli
