#pragma once

#include "record_kind.h"

#include <array>
#include <string_view>

namespace kestrune {

// The entry record's keys, in table order.
inline constexpr std::array<std::string_view, 1> kEntryKeys = {"entries"};

// The entry editor ("装备词条") edits two folders with one form: the fixed
// ("固定词条") and the random ("随机词条") entries, every key kept on save.
const RecordKind& basicEntryKind();
const RecordKind& randomEntryKind();

} // namespace kestrune
