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

// What a file the program wrote says, with its line breaks read as the
// platform writes them: on Windows each CR LF becomes "\n", and a bare LF is
// shown as "<LF>\n" so that a line the platform would not write fails the
// comparison.
inline std::string fromPlatformLines(std::string_view bytes) {
    if (yaml::platformLineEnding() != yaml::LineEnding::CrLf)
        return std::string(bytes);
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            continue;
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))
            text += "<LF>";
        text += bytes[i];
    }
    return text;
}

// What a file says, its line breaks as "\n", for a file that may end its
// lines either way (one changed in place keeps its own): every line break
// must be the one the file uses first, and one that is not shows as
// "<LF>\n" or "<CR LF>\n", so that a file of mixed lines fails the comparison.
inline std::string withOwnLines(std::string_view bytes) {
    const std::size_t first = bytes.find('\n');
    const bool crLf = first != std::string_view::npos && first > 0 && bytes[first - 1] == '\r';
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            if (!crLf)
                text += "<CR LF>";
            continue;
        }
        if (bytes[i] == '\n' && crLf && (i == 0 || bytes[i - 1] != '\r'))
            text += "<LF>";
        text += bytes[i];
    }
    return text;
}

} // namespace kestrune::testing
