#pragma once

#include "record.h"

#include <string>
#include <string_view>

// What libyaml itself costs on the same work: the floors of the reader and
// the writer.
namespace kestrune::bench {

// Parses the text into events and drops each one.
void parseEvents(std::string_view text);

// Emits the record's events, keys in the writer's order, into memory.
std::string emitEvents(const Record& record);

} // namespace kestrune::bench
