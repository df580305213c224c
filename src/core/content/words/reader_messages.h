#pragma once

#include <string>
#include <string_view>

namespace kestrune::messages {

// A syntax error of the YAML reader in Chinese: its message (libyaml's
// problem, and the part of the file it was reading, as the reader words
// them: "could not find expected ':' (while scanning a simple key that starts
// at line 1, column 1)") in words, the English problem after it in brackets.
// A message this table does not know is given as it is, in brackets.
std::string syntaxError(std::string_view detail);

} // namespace kestrune::messages
