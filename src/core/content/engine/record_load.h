#pragma once

#include "content_catalogue.h"
#include "form_texts.h"
#include "record_kind.h"
#include "yaml_reader.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune {

// Why a load stopped before the last widget.
struct LoadStop {
    enum class Reason {
        ReadFailed,      // the file could not be read or parsed: `readError`
        RootNotMapping,  // the document is not a mapping
        MissingKey,      // `key` is absent
        NotMapping,      // `key` holds a `valueKind` where a mapping belongs
        NullValue,       // `key` is null where a template name belongs
        NotText,         // `key` holds a `valueKind` where a single value belongs
        BadFlag,         // `key`'s text (`detail`) is neither true nor false
        UnlistedName,    // `key`'s value (`detail`) is not in the field's list
        BadIntroduce,    // "introduce" is a `valueKind` rather than lines
        IntroduceItem,   // element `index` (from 1) of "introduce" is not a string
        EmptyChoiceList, // defaults: the field's box has no choices
    };
    explicit LoadStop(Reason why) : reason(why) {}

    Reason reason;
    std::size_t field = 0; // the row of the kind's table where the load stopped
    std::string key;       // dotted: "gem.driller"
    std::string detail;    // the offending text
    std::optional<yaml::ValueKind> valueKind;
    std::size_t index = 0;
    std::optional<yaml::ReadError> readError;
};

struct RecordLoad {
    bool applies = false;              // false: the name is not in the kind's list
    bool defaults = false;             // a new file's defaults rather than a file
    std::vector<WidgetChange> changes; // to apply in order, also when the load stopped
    std::optional<LoadStop> stop;
};

// The choices a field's box offers.
const NameList& choicesOf(const FieldSpec& field, const ContentCatalogue& catalogue);

// What picking `fileName` from the kind's file box does to the form
// (`reador1` for equipment): the defaults for the head entry, otherwise the
// file's values, in the kind's load order, up to the first value that cannot
// be shown.
RecordLoad loadRecord(const RecordKind& kind, std::string_view fileName,
                      const ContentCatalogue& catalogue);

// The rows of the widgets that a load which stopped did not fill: the one it
// stopped at and those after it in the load's order (the defaults' order for
// a new file). They keep what they held before; none for a load that ran
// to the end.
std::vector<std::size_t> unreachedFields(const RecordKind& kind, const RecordLoad& load);

// Where a name stands in the catalogue's list, when a caller has a faster
// way to find it than the catalogue's own search (ContentCatalogue::rowOf).
using RowLookup = std::function<std::optional<std::size_t>(ListId, std::string_view)>;

// The same for an already read document.
RecordLoad fillFromDocument(const RecordKind& kind, const yaml::Document& document,
                            const ContentCatalogue& catalogue, const RowLookup& rowOf = {});

// Where fillFromDocument() would stop, if it would, found without making
// the texts it fills in: what a module check asks of every file.
std::optional<LoadStop> loadStopOf(const RecordKind& kind, const yaml::Document& document,
                                   const ContentCatalogue& catalogue, const RowLookup& rowOf = {});

} // namespace kestrune
