#pragma once

#include "content_catalogue.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune {

// What a new listing of a folder changes in a list: the names it no longer
// holds and those it gains, each in catalogue order. The head entry is in
// neither: it stays first.
struct ListingChange {
    std::vector<std::string> removed;
    std::vector<std::string> added;

    bool empty() const { return removed.empty() && added.empty(); }
};

// A name list as an editor panel offers it: the list read at start, with a
// head entry in front where the start list has none, and the names the
// panel has saved since, each at its place in catalogue order. The start
// list itself is not copied or changed: other forms keep offering it as it
// was read. Once the folder is listed again, that listing takes its place.
class GrowingNameList {
public:
    GrowingNameList(const NameList& atStart, std::string_view head);

    std::size_t size() const { return added_.size() + start_->size() + (extraHead_ ? 1 : 0); }
    const std::string& at(std::size_t row) const;
    bool contains(std::string_view name) const;
    bool empty() const { return size() == 0; }
    // The listed name that Windows would take for `name`, as
    // sameNameIgnoringCase() finds it in a list.
    std::optional<std::string> sameNameIgnoringCase(std::string_view name) const;

    // The row a name that the list does not hold would take, in catalogue
    // order; nothing for a name already listed.
    std::optional<std::size_t> placeFor(std::string_view name) const;
    // Adds a name at that row; a name already listed is left where it is.
    void add(std::string_view name);

    // The row of a listed name past the head entry (a file named like the
    // head entry is listed after it).
    std::optional<std::size_t> rowOf(std::string_view name) const;
    // The row a name would take past the head entry, listed or not.
    std::size_t rowFor(std::string_view name) const;
    // Removes a listed name past the head entry.
    void remove(std::string_view name);
    // Adds a name at rowFor(name), even one the list holds already.
    void insert(std::string_view name);

    // What `listing` (a listing of the folder as the catalogue makes it,
    // with the list's own head entry where it has one) changes.
    ListingChange changeTo(const NameList& listing) const;
    // The list is `listing` from now on, with the head entry in front.
    void rebase(NameList listing);
    // Takes a copy of the start list it was made from, which may then change.
    void detach();

private:
    struct Added {
        std::size_t before; // the index of the start list's entry it precedes
        std::string name;
    };

    // Where `name` would go among the start list's sorted names.
    std::size_t startPlace(std::string_view name) const;
    // The first row past the head entry.
    std::size_t firstName() const { return extraHead_ ? 1 : sortedFrom_; }
    void adopt(const NameList& names);

    const NameList* start_;           // the catalogue's, which lives for the whole run, or owned_
    std::shared_ptr<NameList> owned_; // a later listing, shared by copies until changed
    bool extraHead_;
    std::string head_;
    std::size_t sortedFrom_;   // where the start list's names begin: after its head entry
    std::vector<Added> added_; // in row order
};

// The folder whose changes tell of changes to `folder`'s listing: the folder
// itself, or, while it is missing, the nearest folder above it that exists
// (where it will be created); empty when none does.
std::filesystem::path watchPointFor(const std::filesystem::path& folder);

} // namespace kestrune
