#pragma once

#include "yaml_value.h"

#include <cstddef>
#include <vector>

namespace kestrune::yaml {

// The order in which the writer writes a mapping's entries, as entry
// indices. Keys that can all be compared are sorted: strings by code point;
// numbers (integers, floats, booleans as 0 and 1) by value; dates, date-times
// without a zone, or date-times with one, by time. A mapping that mixes keys
// of kinds that cannot be compared (a boolean among strings, a date among
// date-times, a null beside anything) keeps its own order. Keys that compare
// equal keep theirs too.
std::vector<std::size_t> writtenKeyOrder(const Value& mapping);

} // namespace kestrune::yaml
