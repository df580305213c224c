#pragma once

#include <string>
#include <string_view>

// Exact conversion of unsigned integers of any length to decimal digits.
namespace kestrune {

// `digits` in base 2, 8 or 16 (no prefix, no sign, no separators).
std::string decimalFromBase(std::string_view digits, unsigned base);

// Base-60 parts separated by ':' ("1:30" is 90); the first part may be long.
std::string decimalFromSexagesimal(std::string_view parts);

} // namespace kestrune
