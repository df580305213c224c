#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace kestrune {

// A record as the program writes it: keys with strings, integers, mappings of
// strings, or sequences of strings.
using StringPairs = std::vector<std::pair<std::string, std::string>>;
using StringList = std::vector<std::string>;
using RecordValue = std::variant<std::string, std::int64_t, StringPairs, StringList>;

struct RecordField {
    std::string key;
    RecordValue value;
    bool operator==(const RecordField&) const = default;
};

using Record = std::vector<RecordField>;

} // namespace kestrune
