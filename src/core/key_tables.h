#pragma once

#include <array>
#include <string_view>

// The keys of each kind of record, in table order.
namespace kestrune {

// Equipment.
inline constexpr std::array<std::string_view, 17> wlist1 = {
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

// Template.
inline constexpr std::array<std::string_view, 4> wlist2 = {"name", "lore", "custom", "gems"};

// Entry.
inline constexpr std::array<std::string_view, 1> wlist3 = {"entries"};

// Gem.
inline constexpr std::array<std::string_view, 13> wlist4 = {
    "name",      "unbreakable", "hide",   "type",   "entry",    "custom-model-data",
    "identical", "gem-type",    "custom", "damage", "template", "inlaid-equip-type",
    "introduce",
};

} // namespace kestrune
