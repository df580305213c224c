#pragma once

// What the writer writes by default ends its lines as the platform does: CR LF
// on Windows, LF elsewhere. Header only: for test programs that link the yaml
// layer.
#include "yaml_writer.h"

#include <string>
#include <string_view>

namespace kestrune::testing {

// `text` with each "\n" as the platform's line break.
inline std::string platformLines(std::string_view text) {
    const bool crLf = yaml::platformLineEnding() == yaml::LineEnding::CrLf;
    std::string lines;
    lines.reserve(text.size());
    for (const char c : text) {
        if (c == '\n' && crLf)
            lines += '\r';
        lines += c;
    }
    return lines;
}

} // namespace kestrune::testing
