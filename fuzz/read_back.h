#pragma once

#include "yaml_value.h"

#include <cstddef>
#include <string_view>

namespace kestrune::fuzz {

// Writes the value with both line endings, reads each text back and stops
// the program, with a message, unless it reads as the same value, or when a
// text is longer than `maxBytes` (0: any length).
void checkReadsBack(const yaml::Value& value, std::size_t maxBytes = 0);

// Writes a document read from a file with its comments, and stops the
// program, with a message, unless the text reads as the same value, holds
// every comment and is written again as the same text.
void checkCommentsKept(const yaml::Document& document);

// Stops the program with a message.
[[noreturn]] void fail(std::string_view what, std::string_view detail);

} // namespace kestrune::fuzz
