#pragma once

#include "record.h"

#include <string>
#include <string_view>

namespace kestrune::yaml {

enum class LineEnding { Lf, CrLf };

// CR LF on Windows, LF elsewhere.
constexpr LineEnding platformLineEnding() {
#ifdef _WIN32
    return LineEnding::CrLf;
#else
    return LineEnding::Lf;
#endif
}

// Writes a record as a block-style YAML document: keys of every mapping in
// code point order, two-space indentation, sequences at their key's
// indentation, an empty sequence as "[]", strings plain where they read back
// as the same string and quoted otherwise, lines folded at single spaces past
// column 80, non-ASCII text as is, no document markers, a final line break.
std::string writeRecord(const Record& record, LineEnding lineEnding = platformLineEnding());

} // namespace kestrune::yaml
