#pragma once

#include "yaml_value.h"

#include <string>
#include <string_view>

// What libyaml itself costs on the same work: the floors of the reader and
// the writer.
namespace kestrune::bench {

// Parses the text into events and drops each one.
void parseEvents(std::string_view text);

// Emits the value's events, keys in the writer's order, into memory.
std::string emitEvents(const yaml::Value& value);

} // namespace kestrune::bench
