#include "gem_kind.h"

namespace kestrune {

namespace {

// In reading order, two columns, which is also the focus order.
// clang-format off
constexpr FieldSpec kFields[] = {
    {.widget = "gemFile", .type = WidgetType::FileBox, .label = "文件:",
     .labelAt = {0, 0, 1, 1, 6, 3}, .at = {0, 1, 1, 1, 0, 3}, .choices = namesOf(ListId::Gems)},
    {.widget = "gemName", .type = WidgetType::LineField, .label = "名称:",
     .labelAt = {1, 0, 1, 1, 6, 1}, .at = {1, 1, 1, 1, 0, 1}, .key = "name", .defaultValue = defaultYaml("''")},
    {.widget = "gemType", .type = WidgetType::LineField, .label = "物品类别:",
     .labelAt = {1, 2, 1, 1, 6, 1}, .at = {1, 3, 1, 1, 0, 1}, .key = "type", .defaultValue = defaultYaml("''")},
    {.widget = "gemGemType", .type = WidgetType::LineField, .label = "宝石类别:",
     .labelAt = {2, 0, 1, 1, 6, 1}, .at = {2, 1, 1, 1, 0, 1}, .key = "gem-type",
     .defaultValue = defaultYaml("''")},
    {.widget = "gemInlaidEquipType", .type = WidgetType::LineField, .label = "镶嵌类别:",
     .labelAt = {2, 2, 1, 1, 6, 1}, .at = {2, 3, 1, 1, 0, 1}, .key = "inlaid-equip-type",
     .defaultValue = defaultYaml("''")},
    {.widget = "gemTemplate", .type = WidgetType::ChoiceBox, .label = "模板:",
     .labelAt = {3, 0, 1, 1, 6, 1}, .at = {3, 1, 1, 1, 0, 1}, .choices = namesOf(ListId::Templates),
     .key = "template", .defaultValue = defaultYaml("新建文件")},
    {.widget = "gemEntry", .type = WidgetType::ChoiceBox, .label = "词条:",
     .labelAt = {3, 2, 1, 1, 6, 1}, .at = {3, 3, 1, 1, 0, 1}, .choices = namesOf(ListId::BasicEntries),
     .key = "entry", .defaultValue = defaultYaml("新建文件")},
    {.widget = "gemUnbreakable", .type = WidgetType::ChoiceBox, .label = "不可破坏:",
     .labelAt = {4, 0, 1, 1, 6, 1}, .at = {4, 1, 1, 1, 0, 1}, .choices = kFlagChoices,
     .key = "unbreakable", .defaultValue = defaultYaml("'false'")},
    {.widget = "gemIdentical", .type = WidgetType::ChoiceBox, .label = "可重复镶嵌:",
     .labelAt = {4, 2, 1, 1, 6, 1}, .at = {4, 3, 1, 1, 0, 1}, .choices = kFlagChoices,
     .key = "identical", .defaultValue = defaultYaml("'false'")},
    {.widget = "gemHide", .type = WidgetType::LineField, .label = "隐藏标志:",
     .labelAt = {5, 0, 1, 1, 6, 1}, .at = {5, 1, 1, 1, 0, 1}, .key = "hide", .defaultValue = defaultYaml("63")},
    {.widget = "gemDamage", .type = WidgetType::LineField, .label = "伤害:",
     .labelAt = {5, 2, 1, 1, 6, 1}, .at = {5, 3, 1, 1, 0, 1}, .key = "damage", .defaultValue = defaultYaml("0")},
    {.widget = "gemCustomModelData", .type = WidgetType::LineField, .label = "模型数据:",
     .labelAt = {6, 0, 1, 1, 6, 1}, .at = {6, 1, 1, 1, 0, 1}, .key = "custom-model-data",
     .defaultValue = defaultYaml("0")},
    {.widget = "gemIntroduce", .type = WidgetType::LinesBox, .label = "描述:",
     .labelAt = {7, 0, 1, 1, 6, 1}, .at = {7, 1, 1, 1, 0, 1}, .size = {20, 4}, .key = "introduce",
     .defaultValue = defaultYaml("[]")},
    {.widget = "gemCustom", .type = WidgetType::LinesBox, .label = "自定义:",
     .labelAt = {7, 2, 1, 1, 6, 1}, .at = {7, 3, 1, 1, 0, 1}, .size = {20, 4}, .key = "custom",
     .defaultValue = defaultYaml("[]")},
    {.widget = "gemOther", .type = WidgetType::OtherKeys, .label = "其他键:",
     .labelAt = {8, 0, 1, 1, 6, 1}, .at = {8, 1, 1, 3, 0, 1}, .size = {50, 2}},
    {.widget = "gemWrite", .type = WidgetType::WriteButton, .label = "新建/覆盖",
     .at = {9, 3, 1, 1, 0, 4}},
};
// clang-format on

} // namespace

const RecordKind& gemKind() {
    static const RecordKind kind{.name = "gem",
                                 .list = ListId::Gems,
                                 .keys = wlist4,
                                 .fields = kFields};
    return kind;
}

} // namespace kestrune
