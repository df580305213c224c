#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace kestrune {

// How a field shows its value for the file at hand: in the table's widget,
// or, when the value does not fit it (a mapping, a sequence of sequences),
// as YAML in a box of its own.
enum class Face : std::uint8_t { Natural, Yaml };

// One widget's content after a load. A drop-down box may instead be set to
// a position of its choice list (`choice`, with that choice's text).
struct FieldShown {
    std::size_t field; // the row of the kind's table
    Face face = Face::Natural;
    std::string text;
    std::optional<std::size_t> choice = {};
    bool operator==(const FieldShown&) const = default;
};

} // namespace kestrune
