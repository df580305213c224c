#pragma once

#include "record.h"

#include <string_view>

namespace kestrune::fuzz {

// Writes the record, reads the text back and stops the program, with a
// message, unless it reads as the same record: the same keys, strings as the
// same strings, integers as the same integers.
void checkRecordReadsBack(const Record& record);

// Stops the program with a message.
[[noreturn]] void fail(std::string_view what, std::string_view detail);

} // namespace kestrune::fuzz
