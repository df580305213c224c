#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune {

// Finds a name's row in a list that does not change while the table lives,
// in one probe of a flat table: the slots hold a part of each name's hash and
// its row, so that a lookup reads the slot and then the one name it matches,
// where a table of nodes reads a node, its key and the name in turn. Where a
// name stands twice, the first row is found.
class NameTable {
public:
    NameTable() = default;
    // The names of rows `first` onwards of `names`, which must outlive it.
    NameTable(const std::vector<std::string>& names, std::size_t first);

    std::optional<std::size_t> find(std::string_view name) const;
    bool contains(std::string_view name) const { return find(name).has_value(); }

private:
    struct Slot {
        std::uint32_t tag = 0;
        std::uint32_t row = 0; // the row + 1; 0 for an empty slot
    };
    const std::vector<std::string>* names_ = nullptr;
    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
};

} // namespace kestrune
