#pragma once

#include "content_catalogue.h"
#include "field_shown.h"
#include "load_stop.h"
#include "record_kind.h"
#include "yaml_key_index.h"
#include "yaml_value.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

// A step of the engine: the load of a kind that fills its widgets in the
// table's order (the equipment), up to the first value it cannot show.
namespace kestrune {

struct InOrderFill {
    std::vector<FieldShown> shown; // the widgets filled, in the order they were filled
    std::optional<LoadStop> stop;
    // When it stopped: the rows it did not fill, the one it stopped at and
    // those after it in the load's order (the defaults' order for a new
    // file). They keep what they held before.
    std::vector<std::size_t> unreached;
};

// The choices a field's box offers.
const NameList& choicesOf(const FieldSpec& field, const ContentCatalogue& catalogue);

// Where a name stands in the catalogue's list, when a caller has a faster
// way to find it than the catalogue's own search (ContentCatalogue::rowOf).
using RowLookup = std::function<std::optional<std::size_t>(ListId, std::string_view)>;

// A document's values, in the kind's load order.
InOrderFill fillInOrder(const RecordKind& kind, const yaml::Document& document,
                        const ContentCatalogue& catalogue, const RowLookup& rowOf = {});

// A new file's defaults, in the kind's defaults order.
InOrderFill defaultsInOrder(const RecordKind& kind, const ContentCatalogue& catalogue);

// A file that could not be read: nothing filled.
InOrderFill unreadInOrder(const RecordKind& kind, yaml::ReadError error);

// Where fillInOrder() would stop, if it would, found without making the
// texts it fills in: what a module check asks of every file. `rootKeys`:
// the document root's keys, where the caller has indexed them already.
std::optional<LoadStop> loadStopOf(const RecordKind& kind, const yaml::Document& document,
                                   const ContentCatalogue& catalogue, const RowLookup& rowOf = {},
                                   const yaml::KeyIndex* rootKeys = nullptr);

} // namespace kestrune
