#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// Conversions between paths and UTF-8 text that do not depend on the
// process locale, so that non-ASCII names work on Windows as well.
namespace kestrune {

std::filesystem::path pathFromUtf8(std::string_view text);

// For messages: the path as UTF-8, with invalid parts replaced by U+FFFD.
std::string displayPath(const std::filesystem::path& path);

} // namespace kestrune
