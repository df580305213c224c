#include "utf8.h"

#include <cstdint>
#include <cstring>

namespace kestrune::utf8 {

namespace {

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Length of the well-formed sequence at `offset`, or 0 when it is malformed.
std::size_t sequenceLength(std::string_view text, std::size_t offset) {
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[offset + i]); };
    const std::size_t left = text.size() - offset;
    const unsigned char lead = at(0);
    if (lead < 0x80)
        return 1;
    if (lead < 0xC2)
        return 0;
    if (lead < 0xE0)
        return left >= 2 && isContinuation(at(1)) ? 2 : 0;
    if (lead < 0xF0) {
        if (left < 3 || !isContinuation(at(1)) || !isContinuation(at(2)))
            return 0;
        if (lead == 0xE0 && at(1) < 0xA0)
            return 0; // overlong
        if (lead == 0xED && at(1) >= 0xA0)
            return 0; // surrogate
        return 3;
    }
    if (lead < 0xF5) {
        if (left < 4 || !isContinuation(at(1)) || !isContinuation(at(2)) || !isContinuation(at(3)))
            return 0;
        if (lead == 0xF0 && at(1) < 0x90)
            return 0; // overlong
        if (lead == 0xF4 && at(1) >= 0x90)
            return 0; // past U+10FFFF
        return 4;
    }
    return 0;
}

} // namespace

std::size_t firstInvalidByte(std::string_view text) {
    std::size_t offset = 0;
    while (offset < text.size()) {
        // Runs of ASCII are the common case; skip them eight bytes at a time.
        while (offset + 8 <= text.size()) {
            std::uint64_t block;
            std::memcpy(&block, text.data() + offset, sizeof block);
            if (block & 0x8080808080808080ULL)
                break;
            offset += 8;
        }
        if (offset >= text.size())
            break;
        const std::size_t length = sequenceLength(text, offset);
        if (length == 0)
            return offset;
        offset += length;
    }
    return std::string_view::npos;
}

bool decodeValid(std::string_view text, std::u32string& out) {
    out.clear();
    out.reserve(text.size());
    std::size_t offset = 0;
    while (offset < text.size()) {
        const auto lead = static_cast<unsigned char>(text[offset]);
        if (lead < 0x80) {
            out.push_back(lead);
            ++offset;
            continue;
        }
        if (sequenceLength(text, offset) == 0)
            return false;
        out.push_back(decodeAt(text, offset));
    }
    return true;
}

char32_t decodeAt(std::string_view text, std::size_t& offset) {
    const auto byte = [&](std::size_t i) {
        return static_cast<char32_t>(static_cast<unsigned char>(text[offset + i]));
    };
    const char32_t lead = byte(0);
    if (lead < 0x80) {
        offset += 1;
        return lead;
    }
    if (lead < 0xE0) {
        const char32_t cp = ((lead & 0x1F) << 6) | (byte(1) & 0x3F);
        offset += 2;
        return cp;
    }
    if (lead < 0xF0) {
        const char32_t cp = ((lead & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
        offset += 3;
        return cp;
    }
    const char32_t cp = ((lead & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) |
                        (byte(3) & 0x3F);
    offset += 4;
    return cp;
}

void append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::size_t codePointCount(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text)
        count += isContinuation(static_cast<unsigned char>(c)) ? 0 : 1;
    return count;
}

bool isWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

bool isLineBreak(char32_t c) {
    return c == U'\n' || c == U'\r' || c == 0x85 || c == 0x2028 || c == 0x2029;
}

bool holdsLineBreak(std::string_view text) {
    std::size_t offset = 0;
    while (offset < text.size())
        if (isLineBreak(decodeAt(text, offset)))
            return true;
    return false;
}

std::string_view trimWhiteSpace(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t next = begin;
        if (!isWhiteSpace(decodeAt(text, next)))
            break;
        begin = next;
    }
    std::size_t end = text.size();
    while (end > begin) {
        std::size_t start = end - 1;
        while (start > begin && isContinuation(static_cast<unsigned char>(text[start])))
            --start;
        std::size_t next = start;
        if (!isWhiteSpace(decodeAt(text, next)))
            break;
        end = start;
    }
    return text.substr(begin, end - begin);
}

Position positionOf(std::string_view text, std::size_t offset) {
    Position position;
    if (offset > text.size())
        offset = text.size();
    for (std::size_t i = 0; i < offset; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\n') {
            ++position.line;
            position.column = 1;
        } else if (!isContinuation(byte)) {
            ++position.column;
        }
    }
    return position;
}

} // namespace kestrune::utf8
