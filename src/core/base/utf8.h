#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// UTF-8 helpers. Every text in the core is a std::string holding UTF-8.
namespace kestrune::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// Offset of the first byte that does not start a well-formed UTF-8 sequence
// (overlong forms, surrogates and values past U+10FFFF are not well-formed),
// or std::string_view::npos when the whole text is valid.
std::size_t firstInvalidByte(std::string_view text);

inline bool isValid(std::string_view text) {
    return firstInvalidByte(text) == std::string_view::npos;
}

// Decodes the code point that starts at `offset` of valid UTF-8 and advances
// `offset` past it.
char32_t decodeAt(std::string_view text, std::size_t& offset);

// Decodes the whole text into `out` (cleared first) and says whether it was
// valid UTF-8; one pass where checking and then decoding would take two.
bool decodeValid(std::string_view text, std::u32string& out);

void append(std::string& out, char32_t codePoint);

std::size_t codePointCount(std::string_view text);

// Unicode's White_Space property (the ideographic space U+3000 among them).
bool isWhiteSpace(char32_t codePoint);

// Line breaks: LF, CR, NEL, LINE SEPARATOR and PARAGRAPH SEPARATOR.
bool isLineBreak(char32_t codePoint);
// Whether valid UTF-8 text holds a line break (LF, CR, NEL, LS or PS).
bool holdsLineBreak(std::string_view text);

// The text without leading and trailing white space.
std::string_view trimWhiteSpace(std::string_view text);

// 1-based line and column (in code points) of a byte offset; lines end at LF.
struct Position {
    std::size_t line = 1;
    std::size_t column = 1;
};
Position positionOf(std::string_view text, std::size_t offset);

} // namespace kestrune::utf8
