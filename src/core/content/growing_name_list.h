#pragma once

#include "content_catalogue.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune {

// A name list as an editor panel offers it: the list read at start, with a
// head entry in front where the start list has none, and the names the
// panel has saved since, each at its place in catalogue order. The start
// list itself is not copied or changed: other forms keep offering it as it
// was read.
class GrowingNameList {
public:
    GrowingNameList(const NameList& atStart, std::string_view head);

    std::size_t size() const { return added_.size() + start_->size() + (extraHead_ ? 1 : 0); }
    const std::string& at(std::size_t row) const;
    bool contains(std::string_view name) const;
    bool empty() const { return size() == 0; }

    // The row a name that the list does not hold would take, in catalogue
    // order; nothing for a name already listed.
    std::optional<std::size_t> placeFor(std::string_view name) const;
    // Adds a name at that row; a name already listed is left where it is.
    void add(std::string_view name);

private:
    struct Added {
        std::size_t before; // the index of the start list's entry it precedes
        std::string name;
    };

    // Where `name` would go among the start list's sorted names.
    std::size_t startPlace(std::string_view name) const;

    const NameList* start_; // the catalogue's, which lives for the whole run
    bool extraHead_;
    std::string head_;
    std::size_t sortedFrom_;   // where the start list's names begin: after its head entry
    std::vector<Added> added_; // in row order
};

} // namespace kestrune
