#pragma once

#include "record_kind.h"

#include <array>
#include <string_view>

namespace kestrune {

// The gem record's keys, in table order.
inline constexpr std::array<std::string_view, 13> kGemKeys = {
    "name",      "unbreakable", "hide",   "type",   "entry",    "custom-model-data",
    "identical", "gem-type",    "custom", "damage", "template", "inlaid-equip-type",
    "introduce",
};

// The gem editor ("宝石编辑"): the files of the gem folder, every key kept on
// save. Its template and entry boxes offer the template and fixed-entry lists.
const RecordKind& gemKind();

} // namespace kestrune
