#pragma once

#include "record_kind.h"

#include <array>
#include <string_view>

namespace kestrune {

// The template record's keys, in table order.
inline constexpr std::array<std::string_view, 4> kTemplateKeys = {"name", "lore", "custom", "gems"};

// The template editor ("模板编辑"): the files of the template folder, every
// key they hold kept on save.
const RecordKind& templateKind();

} // namespace kestrune
