#include "equipment_kind.h"

namespace kestrune {

namespace {

using yaml::ValueKind;

constexpr std::string_view kDescriptionDefault = "§7普通的武器\n§7伤害不高\n";

// clang-format off
// In the order the form creates them, which is also the keyboard focus order.
constexpr FieldSpec kFields[] = {
    {.widget = "inp1", .type = WidgetType::LineField, .label = "装备名称:", // equipment name
     .layout = {.labelAt = cell(10, 2).pad(10, 0), .at = cell(10, 3)}, .key = "name", .defaultValue = defaultText("剑客的剑"),
     .inOrder = InOrderColumns{.loadStep = 1, .defaultStep = 1, .written = Written::String}},
    {.widget = "inp2", .type = WidgetType::LineField, .label = "物品类别:", // item type
     .layout = {.labelAt = cell(11, 2).pad(10, 0), .at = cell(11, 3)}, .key = "type", .defaultValue = defaultText("stone_sword"),
     .inOrder = InOrderColumns{.loadStep = 2, .defaultStep = 2, .written = Written::String}},
    {.widget = "inp4", .type = WidgetType::LineField, .label = "装备类别:", // equipment type
     .layout = {.labelAt = cell(12, 2).pad(10, 10), .at = cell(12, 3)}, .key = "equip-type", .defaultValue = defaultText("剑"),
     .inOrder = InOrderColumns{.loadStep = 3, .defaultStep = 3, .written = Written::String}},
    {.widget = "inp5", .type = WidgetType::LineField, .label = "所需等级:", // required level
     .layout = {.labelAt = cell(13, 2).pad(10, 0), .at = cell(13, 3)}, .key = "need-level", .defaultValue = defaultText("{equip.level}"),
     .inOrder = InOrderColumns{.loadStep = 4, .defaultStep = 4, .written = Written::String}},
    {.widget = "cbb7", .type = WidgetType::ChoiceBox, .label = "所需职业:", // required class
     .layout = {.labelAt = cell(11, 0), .at = cell(11, 1)}, .choices = namesOf(ListId::Classes), .key = "need-class", .defaultValue = kFirstChoice,
     .inOrder = InOrderColumns{.textForm = TextForm::Choice, .loadStep = 7, .defaultStep = 10, .written = Written::String}},
    {.widget = "cbb2", .type = WidgetType::ChoiceBox, .label = "能否洗练:", // can be reforged
     .layout = {.labelAt = cell(12, 0).pad(10, 10), .at = cell(12, 1)}, .choices = kFlagChoices,
     .key = "reset", .defaultValue = kFirstChoice,
     .inOrder = InOrderColumns{.preferredKey = "can-reset", .optional = true, .textForm = TextForm::Choice, .match = Match::Flag, .loadStep = 8, .defaultStep = 5, .written = Written::String}},
    {.widget = "cbb3", .type = WidgetType::ChoiceBox, .label = "能否强化:", // can be strengthened
     .layout = {.labelAt = cell(13, 0).pad(10, 0), .at = cell(13, 1)}, .choices = kFlagChoices,
     .key = "streng", .defaultValue = kFirstChoice,
     .inOrder = InOrderColumns{.preferredKey = "can-streng", .optional = true, .textForm = TextForm::Choice, .match = Match::Flag, .loadStep = 9, .defaultStep = 6, .written = Written::String}},
    {.widget = "cbb4", .type = WidgetType::ChoiceBox, .label = "能否开孔:", // can be drilled
     .layout = {.labelAt = cell(14, 0).pad(10, 10), .at = cell(14, 1)}, .choices = kFlagChoices, .key = "gem.driller", .defaultValue = kFirstChoice,
     .inOrder = InOrderColumns{.textForm = TextForm::Choice, .match = Match::Flag, .loadStep = 10, .defaultStep = 7, .written = Written::String}},
    {.widget = "cbb5", .type = WidgetType::ChoiceBox, .label = "装备模板:", // equipment template
     .layout = {.labelAt = cell(15, 0).pad(10, 0), .at = cell(15, 1)}, .choices = namesOf(ListId::Templates), .key = "template", .defaultValue = kFirstChoice,
     .inOrder = InOrderColumns{.textForm = TextForm::TemplateBox, .loadStep = 5, .defaultStep = 8, .written = Written::String}},
    {.widget = "cbb6", .type = WidgetType::ChoiceBox, .label = "未鉴定模板:", // unappraised template
     .layout = {.labelAt = cell(16, 0).pad(10, 10), .at = cell(16, 1)}, .choices = namesOf(ListId::Templates),
     .key = "template-not-appraisal", .defaultValue = kFirstChoice,
     .inOrder = InOrderColumns{.textForm = TextForm::TemplateBox, .loadStep = 6, .defaultStep = 9, .written = Written::String}},
    {.widget = "cbb8", .type = WidgetType::ChoiceBox, .label = "固定词条:", // fixed entry
     .layout = {.labelAt = cell(17, 0).pad(10, 0), .at = cell(17, 1)}, .choices = namesOf(ListId::BasicEntries),
     .key = "entry.basic", .defaultValue = kFirstChoice,
     .inOrder = InOrderColumns{.textForm = TextForm::Choice, .match = Match::ListedName, .loadStep = 11, .defaultStep = 11, .written = Written::String}},
    {.widget = "cbb9", .type = WidgetType::ChoiceBox, .label = "随机词条:", // random entry
     .layout = {.labelAt = cell(18, 0).pad(10, 10), .at = cell(18, 1)}, .choices = namesOf(ListId::RandomEntries),
     .key = "entry.random", .defaultValue = kFirstChoice,
     .inOrder = InOrderColumns{.textForm = TextForm::Choice, .loadStep = 12, .defaultStep = 12, .written = Written::String}},
    {.widget = "text1", .type = WidgetType::DescriptionBox, .label = "描述:", // description
     .layout = {.labelAt = cell(14, 2).pad(5, 0).innerPad(5), .at = cell(15, 2).span(4, 5).pad(30, 0), .size = {30, 8}}, .key = "introduce", .defaultValue = defaultText(kDescriptionDefault),
     .inOrder = InOrderColumns{.loadStep = 13, .defaultStep = 13, .written = Written::DescriptionLines}},
    {.widget = "cbb1", .type = WidgetType::FileBox, .label = "主文件:", // main file
     .layout = {.labelAt = cell(10, 0).pad(10, 10), .at = cell(10, 1)}, .choices = namesOf(ListId::Equipment)},
    {.widget = "writeButton", .type = WidgetType::WriteButton, .label = "新建/覆盖",
     .layout = {.at = cell(19, 3).pad(0, 10)}},
};

constexpr FixedValue kFixedValues[] = {
    {"damage", ValueKind::Integer, "0"},
    {"unbreakable", ValueKind::String, "false"}, // a string, not a boolean
    {"custom-model-data", ValueKind::Integer, "0"},
    {"hide", ValueKind::Integer, "63"},
    {"custom", ValueKind::Sequence, ""},
};
// clang-format on

} // namespace

const RecordKind& equipmentKind() {
    static const RecordKind kind{.name = "equipment",
                                 .list = ListId::Equipment,
                                 .keys = kEquipmentKeys,
                                 .fields = kFields,
                                 .fixedValues = kFixedValues,
                                 .load = LoadMode::StopAtFirst,
                                 .save = SaveMode::Rewrite,
                                 .asks = false,
                                 .freshFormOnEachVisit = true,
                                 .followsFile = false,
                                 .showsUsedBy = false,
                                 .renamable = false,
                                 .alignment = FormAlignment::Centred,
                                 .listGrows = false};
    return kind;
}

} // namespace kestrune
