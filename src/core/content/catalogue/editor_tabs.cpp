#include "editor_tabs.h"

#include "entry_kind.h"
#include "equipment_kind.h"
#include "gem_kind.h"
#include "template_kind.h"

#include <array>

namespace kestrune {

namespace {

// Left, top, right, bottom: the used-by line keeps off the window's edge.
constexpr std::array<int, 4> kPanelMargins = {4, 6, 4, 6};

} // namespace

std::span<const EditorTab> editorTabs() {
    static const std::array<const RecordKind*, 1> equipment = {&equipmentKind()};
    static const std::array<const RecordKind*, 1> templates = {&templateKind()};
    static const std::array<const RecordKind*, 2> entries = {&basicEntryKind(), &randomEntryKind()};
    static const std::array<const RecordKind*, 1> gems = {&gemKind()};
    static const std::array<EditorTab, 4> tabs = {{
        {"装备编辑", 10, 10, equipment, {}, {}, "frame1"},
        {"模板编辑", 0, 0, templates, {}, {}, "templatePanel", kPanelMargins},
        {"装备词条", 10, 0, entries, "词条类别:", "entryCategory", "basicEntryPanel",
         kPanelMargins},
        {"宝石编辑", 0, 0, gems, {}, {}, "gemPanel", kPanelMargins},
    }};
    return tabs;
}

const RecordKind* kindOf(ListId list) {
    for (const EditorTab& tab : editorTabs())
        for (const RecordKind* kind : tab.kinds)
            if (kind->list == list)
                return kind;
    return nullptr;
}

} // namespace kestrune
