#pragma once

#include "yaml_reader.h"
#include "yaml_value.h"

#include <cstddef>
#include <optional>
#include <string>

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

} // namespace kestrune
