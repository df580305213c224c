#include "template_kind.h"

namespace kestrune {

namespace {

// clang-format off
constexpr FieldSpec kFields[] = {
    {.widget = "templateFile", .type = WidgetType::FileBox, .label = "文件:",
     .labelAt = {0, 0, 1, 1, 6, 4}, .at = {0, 1, 1, 1, 0, 4}, .choices = namesOf(ListId::Templates)},
    {.widget = "templateName", .type = WidgetType::LineField, .label = "名称:",
     .labelAt = {1, 0, 1, 1, 6, 2}, .at = {1, 1, 1, 1, 0, 2}, .key = "name", .defaultValue = defaultYaml("''")},
    {.widget = "templateLore", .type = WidgetType::LinesBox, .label = "描述:",
     .labelAt = {2, 0, 1, 1, 6, 2}, .at = {2, 1, 1, 3, 0, 2}, .size = {44, 8}, .key = "lore",
     .defaultValue = defaultYaml("[]")},
    {.widget = "templateCustom", .type = WidgetType::LinesBox, .label = "自定义:",
     .labelAt = {3, 0, 1, 1, 6, 2}, .at = {3, 1, 1, 1, 0, 2}, .size = {18, 4}, .key = "custom",
     .defaultValue = defaultYaml("[]")},
    {.widget = "templateGems", .type = WidgetType::LinesBox, .label = "宝石:",
     .labelAt = {3, 2, 1, 1, 6, 2}, .at = {3, 3, 1, 1, 0, 2}, .size = {18, 4}, .key = "gems",
     .defaultValue = defaultYaml("[]")},
    {.widget = "templateOther", .type = WidgetType::OtherKeys, .label = "其他键:",
     .labelAt = {4, 0, 1, 1, 6, 2}, .at = {4, 1, 1, 3, 0, 2}, .size = {44, 3}},
    {.widget = "templateWrite", .type = WidgetType::WriteButton, .label = "新建/覆盖",
     .at = {5, 3, 1, 1, 0, 8}},
};
// clang-format on

} // namespace

const RecordKind& templateKind() {
    static const RecordKind kind{.name = "template",
                                 .list = ListId::Templates,
                                 .keys = wlist2,
                                 .fields = kFields};
    return kind;
}

} // namespace kestrune
