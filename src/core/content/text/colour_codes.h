#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The game's formatting codes: "§" followed by one character, a colour
// (0 to 9, a to f) or a style (k, l, m, n, o; r resets), either case.
namespace kestrune {

struct TextStyle {
    std::optional<std::uint32_t> colour; // 0xRRGGBB; none before a colour code
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool obfuscated = false; // the game shows random characters that keep changing

    bool operator==(const TextStyle&) const = default;
};

// A piece of text in one style.
struct StyledRun {
    std::string text;
    TextStyle style;

    bool operator==(const StyledRun&) const = default;
};

using StyledLine = std::vector<StyledRun>;

// Whether the text holds a "§" (only then does it look different in the game).
bool hasFormattingCodes(std::string_view text);

// The text as the game shows it, line by line (a line break that ends the
// text starts no further line). Each line starts unstyled, as each element of
// a list does in the game. A colour code also ends the styles before it. A
// "§" that no code follows is shown as it is, as is everything else.
// Neighbouring pieces in the same style are one run; a line holds no empty run.
std::vector<StyledLine> styledLines(std::string_view text);

} // namespace kestrune
