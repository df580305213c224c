#pragma once

#include "record_kind.h"

#include <array>
#include <span>
#include <string_view>

// The window's tabs and what each edits, one row per tab in the bar's order.
// The window builds its tab bar and its panels from these rows alone; a kind
// with a tab of its own is a table and a row here.
namespace kestrune {

struct EditorTab {
    std::string_view text; // the tab button's text
    int padX = 0;          // the button's outer padding, in pixels on each side
    int padY = 0;
    std::span<const RecordKind* const> kinds; // with more than one, a box above the form chooses
    std::string_view categoryLabel = {};      // that box's label
    std::string_view categoryBox = {};        // and its object name
    std::string_view panel = {};              // the panel's object name: "frame1"
    std::array<int, 4> margins = {}; // around the panel's content: left, top, right, bottom
};

std::span<const EditorTab> editorTabs();

// The kind whose files a folder holds; none for a folder no editor edits
// (the classes).
const RecordKind* kindOf(ListId list);

} // namespace kestrune
