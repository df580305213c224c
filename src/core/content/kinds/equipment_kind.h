#pragma once

#include "record_kind.h"

#include <array>
#include <string_view>

namespace kestrune {

// The equipment record's keys, in table order.
inline constexpr std::array<std::string_view, 17> kEquipmentKeys = {
    "name",
    "type",
    "damage",
    "equip-type",
    "need-level",
    "need-class",
    "reset",
    "streng",
    "gem",
    "template",
    "template-not-appraisal",
    "unbreakable",
    "custom-model-data",
    "hide",
    "entry",
    "custom",
    "introduce",
};

// The equipment form and record: the 29 widgets of the form (labels with
// their fields) and the 17 keys, of which the form shows 12 and the rest
// are written with fixed values. Every save rewrites the whole file.
const RecordKind& equipmentKind();

} // namespace kestrune
