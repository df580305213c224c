#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Conversions between paths and UTF-8 text that do not depend on the
// process locale, so that non-ASCII names work on Windows as well.
namespace kestrune {

std::filesystem::path pathFromUtf8(std::string_view text);

// The path as UTF-8, or nothing when the name cannot be represented as valid
// UTF-8 (arbitrary bytes on POSIX, unpaired surrogates on Windows).
std::optional<std::string> utf8FromPath(const std::filesystem::path& path);

// For messages: the path as UTF-8, with invalid parts replaced by U+FFFD.
std::string displayPath(const std::filesystem::path& path);

} // namespace kestrune
