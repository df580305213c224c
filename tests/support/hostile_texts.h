#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// YAML texts made to strain a reader, shared by the tests that feed them to
// the reader, the module check and the command line.
namespace kestrune::testing {

inline std::string repeat(std::string_view piece, std::size_t times) {
    std::string text;
    text.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        text += piece;
    return text;
}

// `leaf` anchored as "s", then `levels` lists each naming the one before ten
// times. With a 10 KiB leaf and 6 levels: 10.5 KB on disk, the leaf a million
// times over once written out.
inline std::string nestedAliases(std::string_view leaf, int levels) {
    std::string text = "s: &s " + std::string(leaf) + "\n";
    std::string previous = "s";
    for (int level = 0; level < levels; ++level) {
        const std::string name = "l" + std::to_string(level);
        text += name + ": &" + name + " [*" + previous + repeat(", *" + previous, 9) + "]\n";
        previous = name;
    }
    return text;
}

} // namespace kestrune::testing
