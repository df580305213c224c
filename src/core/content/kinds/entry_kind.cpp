#include "entry_kind.h"

namespace kestrune {

namespace {

// The same form for both folders but for the file box's list.
// clang-format off
constexpr std::array<FieldSpec, 4> entryFields(ListId list) {
    return {{
        {.widget = "entryFile", .type = WidgetType::FileBox, .label = "文件:",
         .layout = {.labelAt = cell(1, 0).pad(6, 4), .at = cell(1, 1).pad(0, 4)}, .choices = namesOf(list)},
        {.widget = "entryEntries", .type = WidgetType::LinesBox, .label = "词条:",
         .layout = {.labelAt = cell(2, 0).pad(6, 2), .at = cell(2, 1).span(1, 3).pad(0, 2), .size = {48, 12}}, .key = "entries",
         .defaultValue = defaultYaml("[]")},
        {.widget = "entryOther", .type = WidgetType::OtherKeys, .label = "其他键:",
         .layout = {.labelAt = cell(3, 0).pad(6, 2), .at = cell(3, 1).span(1, 3).pad(0, 2), .size = {48, 3}}},
        {.widget = "entryWrite", .type = WidgetType::WriteButton, .label = "新建/覆盖",
         .layout = {.at = cell(4, 3).pad(0, 8)}},
    }};
}
// clang-format on

constexpr auto kBasicFields = entryFields(ListId::BasicEntries);
constexpr auto kRandomFields = entryFields(ListId::RandomEntries);

} // namespace

const RecordKind& basicEntryKind() {
    static const RecordKind kind{.name = "basicEntry",
                                 .list = ListId::BasicEntries,
                                 .keys = kEntryKeys,
                                 .fields = kBasicFields,
                                 .category = "固定词条"};
    return kind;
}

const RecordKind& randomEntryKind() {
    static const RecordKind kind{.name = "randomEntry",
                                 .list = ListId::RandomEntries,
                                 .keys = kEntryKeys,
                                 .fields = kRandomFields,
                                 .category = "随机词条"};
    return kind;
}

} // namespace kestrune
