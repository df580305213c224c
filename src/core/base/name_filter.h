#pragma once

#include "ascii_case.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune {

// Where `text` first holds `loweredQuery`, ASCII letters in either case;
// other characters (Chinese among them) must match as typed.
// `loweredQuery` is already in lower case.
inline std::size_t findIgnoringAsciiCase(std::string_view text, std::string_view loweredQuery) {
    if (loweredQuery.empty())
        return 0;
    if (loweredQuery.size() > text.size())
        return std::string_view::npos;
    // The first byte in either case, without folding each byte of the text.
    const char first = loweredQuery.front();
    const char upper = first >= 'a' && first <= 'z' ? static_cast<char>(first - 'a' + 'A') : first;
    const std::size_t last = text.size() - loweredQuery.size();
    for (std::size_t at = 0; at <= last; ++at) {
        if (text[at] != first && text[at] != upper)
            continue;
        std::size_t i = 1;
        while (i < loweredQuery.size() && asciiLower(text[at + i]) == loweredQuery[i])
            ++i;
        if (i == loweredQuery.size())
            return at;
    }
    return std::string_view::npos;
}

inline bool containsIgnoringAsciiCase(std::string_view text, std::string_view loweredQuery) {
    return findIgnoringAsciiCase(text, loweredQuery) != std::string_view::npos;
}

// The rows of a list of `count` names, `nameAt(row)`, whose names hold the
// query as containsIgnoringAsciiCase() finds it, in list order.
template <class NameAt>
void matchingRows(std::size_t count, NameAt nameAt, std::string_view query,
                  std::vector<std::uint32_t>& rows) {
    rows.clear();
    const std::string lowered = asciiLowered(query);
    for (std::size_t row = 0; row < count; ++row)
        if (containsIgnoringAsciiCase(nameAt(row), lowered))
            rows.push_back(static_cast<std::uint32_t>(row));
}

} // namespace kestrune
