#include "colour_codes.h"

#include "ascii_case.h"

#include <array>

namespace kestrune {

namespace {

constexpr std::string_view kSection = "§";

constexpr std::array<std::uint32_t, 16> kColours = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xFFAA00, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// Applies the code `code` to `style`; false for a character that is no code.
bool apply(char code, TextStyle& style) {
    const char c = asciiLower(code);
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) {
        style = TextStyle{};
        style.colour = kColours[c <= '9' ? c - '0' : c - 'a' + 10];
        return true;
    }
    switch (c) {
    case 'k':
        style.obfuscated = true;
        return true;
    case 'l':
        style.bold = true;
        return true;
    case 'm':
        style.strike = true;
        return true;
    case 'n':
        style.underline = true;
        return true;
    case 'o':
        style.italic = true;
        return true;
    case 'r':
        style = TextStyle{};
        return true;
    default:
        return false;
    }
}

StyledLine styledLine(std::string_view line) {
    StyledLine runs;
    TextStyle style;
    const auto append = [&](std::string_view piece) {
        if (piece.empty())
            return;
        if (!runs.empty() && runs.back().style == style)
            runs.back().text += piece;
        else
            runs.push_back({std::string(piece), style});
    };
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t sign = line.find(kSection, at);
        if (sign == std::string_view::npos) {
            append(line.substr(at));
            break;
        }
        append(line.substr(at, sign - at));
        const std::size_t next = sign + kSection.size();
        if (next < line.size() && apply(line[next], style)) {
            at = next + 1;
        } else {
            // What follows is shown as it is, and may be a code itself ("§§c").
            append(kSection);
            at = next;
        }
    }
    return runs;
}

} // namespace

bool hasFormattingCodes(std::string_view text) {
    return text.find(kSection) != std::string_view::npos;
}

std::vector<StyledLine> styledLines(std::string_view text) {
    std::vector<StyledLine> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(styledLine(line));
        start = end + 1;
    }
    return lines;
}

} // namespace kestrune
