#pragma once

#include <string>
#include <string_view>

// ASCII case folding: only A to Z change; other bytes, UTF-8 included, stay.
namespace kestrune {

constexpr char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string asciiLowered(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        c = asciiLower(c);
    return lower;
}

} // namespace kestrune
