#include "output_text.h"

#include "path_text.h"

#include <cstdio>

namespace kestrune::cli {

std::string shownPath(const std::filesystem::path& path, const std::filesystem::path& here) {
    if (!here.empty()) {
        const std::filesystem::path relative = path.lexically_proximate(here);
        if (!relative.empty())
            return displayPath(relative);
    }
    return displayPath(path);
}

std::string jsonString(std::string_view text) {
    std::string quoted = "\"";
    quoted.reserve(text.size() + 2);
    for (const char c : text) {
        switch (c) {
        case '"':
            quoted += "\\\"";
            break;
        case '\\':
            quoted += "\\\\";
            break;
        case '\n':
            quoted += "\\n";
            break;
        case '\r':
            quoted += "\\r";
            break;
        case '\t':
            quoted += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char code[7];
                std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned char>(c));
                quoted += code;
            } else {
                quoted += c;
            }
        }
    }
    return quoted + "\"";
}

} // namespace kestrune::cli
