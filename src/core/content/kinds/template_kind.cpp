#include "template_kind.h"

namespace kestrune {

namespace {

// clang-format off
constexpr FieldSpec kFields[] = {
    {.widget = "templateFile", .type = WidgetType::FileBox, .label = "文件:",
     .layout = {.labelAt = cell(0, 0).pad(6, 4), .at = cell(0, 1).pad(0, 4)}, .choices = namesOf(ListId::Templates)},
    {.widget = "templateName", .type = WidgetType::LineField, .label = "名称:",
     .layout = {.labelAt = cell(1, 0).pad(6, 2), .at = cell(1, 1).pad(0, 2)}, .key = "name", .defaultValue = defaultYaml("''")},
    {.widget = "templateLore", .type = WidgetType::LinesBox, .label = "描述:",
     .layout = {.labelAt = cell(2, 0).pad(6, 2), .at = cell(2, 1).span(1, 3).pad(0, 2), .size = {44, 8}}, .key = "lore",
     .defaultValue = defaultYaml("[]")},
    {.widget = "templateCustom", .type = WidgetType::LinesBox, .label = "自定义:",
     .layout = {.labelAt = cell(3, 0).pad(6, 2), .at = cell(3, 1).pad(0, 2), .size = {18, 4}}, .key = "custom",
     .defaultValue = defaultYaml("[]")},
    {.widget = "templateGems", .type = WidgetType::LinesBox, .label = "宝石:",
     .layout = {.labelAt = cell(3, 2).pad(6, 2), .at = cell(3, 3).pad(0, 2), .size = {18, 4}},
     .choices = namesOf(ListId::Gems), .key = "gems",
     .defaultValue = defaultYaml("[]")},
    {.widget = "templateOther", .type = WidgetType::OtherKeys, .label = "其他键:",
     .layout = {.labelAt = cell(4, 0).pad(6, 2), .at = cell(4, 1).span(1, 3).pad(0, 2), .size = {44, 3}}},
    {.widget = "templateWrite", .type = WidgetType::WriteButton, .label = "新建/覆盖",
     .layout = {.at = cell(5, 3).pad(0, 8)}},
};
// clang-format on

} // namespace

const RecordKind& templateKind() {
    static const RecordKind kind{
        .name = "template", .list = ListId::Templates, .keys = kTemplateKeys, .fields = kFields};
    return kind;
}

} // namespace kestrune
