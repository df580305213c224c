#pragma once

#include "content_catalogue.h"
#include "content_folders.h"
#include "name_table.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace kestrune {

// Where the check looks up the names that references give.
class NameLookup {
public:
    virtual ~NameLookup() = default;
    // Whether `name` is a file of the list (a head entry names none).
    virtual bool contains(ListId list, std::string_view name) const = 0;
    // Where a name stands in its list, head entries included.
    virtual std::optional<std::size_t> rowOf(ListId list, std::string_view name) const = 0;
};

// The names of each list's files (a head entry names none), for the
// references of a hundred thousand files to be looked up in constant time.
class NameIndex final : public NameLookup {
public:
    explicit NameIndex(const ContentCatalogue& catalogue) : catalogue_(catalogue) {
        for (const ContentFolder& folder : contentFolders())
            files_[static_cast<std::size_t>(folder.list)] =
                NameTable(catalogue.names(folder.list), catalogue.firstFileRow(folder.list));
    }
    bool contains(ListId list, std::string_view name) const override {
        return files_[static_cast<std::size_t>(list)].contains(name);
    }
    // Where a name stands in its list, head entries included: one probe of
    // a hash table, where a search of the sorted list would touch a name at
    // each of its many steps.
    std::optional<std::size_t> rowOf(ListId list, std::string_view name) const override {
        const NameList& names = catalogue_.names(list);
        const std::size_t files = catalogue_.firstFileRow(list);
        for (std::size_t row = 0; row < files && row < names.size(); ++row)
            if (names[row] == name)
                return row;
        return files_[static_cast<std::size_t>(list)].find(name);
    }

private:
    const ContentCatalogue& catalogue_;
    std::array<NameTable, kListCount> files_;
};

} // namespace kestrune
