#include "gem_kind.h"

namespace kestrune {

namespace {

// In reading order, two columns, which is also the focus order.
// clang-format off
constexpr FieldSpec kFields[] = {
    {.widget = "gemFile", .type = WidgetType::FileBox, .label = "文件:",
     .layout = {.labelAt = cell(0, 0).pad(6, 3), .at = cell(0, 1).pad(0, 3)}, .choices = namesOf(ListId::Gems)},
    {.widget = "gemName", .type = WidgetType::LineField, .label = "名称:",
     .layout = {.labelAt = cell(1, 0).pad(6, 1), .at = cell(1, 1).pad(0, 1)}, .key = "name", .defaultValue = defaultYaml("''")},
    {.widget = "gemType", .type = WidgetType::LineField, .label = "物品类别:",
     .layout = {.labelAt = cell(1, 2).pad(6, 1), .at = cell(1, 3).pad(0, 1)}, .key = "type", .defaultValue = defaultYaml("''")},
    {.widget = "gemGemType", .type = WidgetType::LineField, .label = "宝石类别:",
     .layout = {.labelAt = cell(2, 0).pad(6, 1), .at = cell(2, 1).pad(0, 1)}, .key = "gem-type",
     .defaultValue = defaultYaml("''")},
    {.widget = "gemInlaidEquipType", .type = WidgetType::LineField, .label = "镶嵌类别:",
     .layout = {.labelAt = cell(2, 2).pad(6, 1), .at = cell(2, 3).pad(0, 1)}, .key = "inlaid-equip-type",
     .defaultValue = defaultYaml("''")},
    {.widget = "gemTemplate", .type = WidgetType::ChoiceBox, .label = "模板:",
     .layout = {.labelAt = cell(3, 0).pad(6, 1), .at = cell(3, 1).pad(0, 1)}, .choices = namesOf(ListId::Templates),
     .key = "template", .defaultValue = defaultYaml("''")},
    {.widget = "gemEntry", .type = WidgetType::ChoiceBox, .label = "词条:",
     .layout = {.labelAt = cell(3, 2).pad(6, 1), .at = cell(3, 3).pad(0, 1)}, .choices = namesOf(ListId::BasicEntries),
     .key = "entry", .defaultValue = defaultYaml("''")},
    {.widget = "gemUnbreakable", .type = WidgetType::ChoiceBox, .label = "不可破坏:",
     .layout = {.labelAt = cell(4, 0).pad(6, 1), .at = cell(4, 1).pad(0, 1)}, .choices = kFlagChoices,
     .key = "unbreakable", .defaultValue = defaultYaml("'false'")},
    {.widget = "gemIdentical", .type = WidgetType::ChoiceBox, .label = "可重复镶嵌:",
     .layout = {.labelAt = cell(4, 2).pad(6, 1), .at = cell(4, 3).pad(0, 1)}, .choices = kFlagChoices,
     .key = "identical", .defaultValue = defaultYaml("'false'")},
    {.widget = "gemHide", .type = WidgetType::LineField, .label = "隐藏标志:",
     .layout = {.labelAt = cell(5, 0).pad(6, 1), .at = cell(5, 1).pad(0, 1)}, .key = "hide", .defaultValue = defaultYaml("63")},
    {.widget = "gemDamage", .type = WidgetType::LineField, .label = "伤害:",
     .layout = {.labelAt = cell(5, 2).pad(6, 1), .at = cell(5, 3).pad(0, 1)}, .key = "damage", .defaultValue = defaultYaml("0")},
    {.widget = "gemCustomModelData", .type = WidgetType::LineField, .label = "模型数据:",
     .layout = {.labelAt = cell(6, 0).pad(6, 1), .at = cell(6, 1).pad(0, 1)}, .key = "custom-model-data",
     .defaultValue = defaultYaml("0")},
    {.widget = "gemIntroduce", .type = WidgetType::LinesBox, .label = "描述:",
     .layout = {.labelAt = cell(7, 0).pad(6, 1), .at = cell(7, 1).pad(0, 1), .size = {20, 5}}, .key = "introduce",
     .defaultValue = defaultYaml("[]")},
    {.widget = "gemCustom", .type = WidgetType::LinesBox, .label = "自定义:",
     .layout = {.labelAt = cell(7, 2).pad(6, 1), .at = cell(7, 3).pad(0, 1), .size = {20, 5}}, .key = "custom",
     .defaultValue = defaultYaml("[]")},
    {.widget = "gemOther", .type = WidgetType::OtherKeys, .label = "其他键:",
     .layout = {.labelAt = cell(8, 0).pad(6, 1), .at = cell(8, 1).span(1, 3).pad(0, 1), .size = {50, 4}}},
    {.widget = "gemWrite", .type = WidgetType::WriteButton, .label = "新建/覆盖",
     .layout = {.at = cell(9, 3).pad(0, 4)}},
};
// clang-format on

} // namespace

const RecordKind& gemKind() {
    static const RecordKind kind{
        .name = "gem", .list = ListId::Gems, .keys = kGemKeys, .fields = kFields};
    return kind;
}

} // namespace kestrune
