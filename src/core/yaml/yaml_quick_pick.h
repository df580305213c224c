#pragma once

#include "yaml_reader.h"
#include "yaml_value.h"

#include <optional>
#include <span>
#include <string_view>
#include <vector>

// Picking a few values out of a document without building it. Content files
// are nearly always in the writer's plain block form: nested block mappings,
// block sequences, and scalars that each stand on one line, plain or quoted.
// A text in that form is read here in one pass over its lines, keeping only
// the scalars at the paths asked for. Anything outside the form (flow
// collections other than [] and {}, scalars over several lines, anchors,
// tags, escapes, tabs, a key given twice, ...) is left to readDocument().
namespace kestrune::yaml {

// For each path asked for, the scalar at it, or nothing where following the
// path's keys through mappings finds no value.
using PickedScalars = std::vector<std::optional<Value>>;

// The scalars at `paths` (dotted keys through nested mappings: "entry.basic")
// of a text whose root is a block mapping in the plain block form, as
// readDocument(bytes, limits) would give them. Empty when the text is outside
// that form, or when a path ends at a sequence or mapping: the caller then
// reads the text with readDocument(), which also refuses what this cannot
// read. At most 32 paths.
std::optional<PickedScalars> quickPick(std::string_view bytes,
                                       std::span<const std::string_view> paths,
                                       const ReadLimits& limits = {});

} // namespace kestrune::yaml
