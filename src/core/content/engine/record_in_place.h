#pragma once

#include "expected.h"
#include "yaml_in_place.h"
#include "yaml_reader.h"
#include "yaml_source.h"
#include "yaml_value.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A save that keeps every key writes only what the user changed into the
// file as it was read: each changed value replaces its node, a list changes
// item by item, a key added gets lines of its own where the writer's order
// places it, a key removed loses its lines; every other byte stays.
namespace kestrune {

// A key of the record's root as loaded and as the save would write it: none
// where the file lacks it, or the save leaves it out.
struct KeyChange {
    yaml::Value key;
    std::optional<yaml::Value> before;
    std::optional<yaml::Value> after;
    bool itemWise = false; // a list shown one item a line: its items change one by one
};

// The file as loaded (its document, and where its nodes stand) with the
// changes made in place. The result reads back as `record`, the whole record
// the save writes; `readBack` and `readBackSource` take what it reads as.
// Else, or when a change cannot be made in place, why not. Nothing for a
// file that holds no mapping (an empty file, comments only), which has no
// keys to keep in place.
Expected<std::optional<std::string>, yaml::InPlaceProblem>
changedInPlace(const yaml::Document& document, std::shared_ptr<const yaml::SourceDocument> source,
               const std::vector<KeyChange>& changes, const yaml::Value& record,
               yaml::Document& readBack, yaml::SourceDocument& readBackSource);

} // namespace kestrune
