#include "description_text.h"
#include "equipment_kind.h"
#include "form_save.h"
#include "growing_name_list.h"
#include "name_sort.h"
#include "panel_words.h"
#include "record_in_order.h"
#include "record_rewrite.h"
#include "record_session.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace kestrune {
namespace {

using Reason = LoadStop::Reason;

std::string widgetName(std::size_t field) {
    return std::string(equipmentKind().fields[field].widget);
}

// The pick of a main file in the equipment's file box.
SessionLoad loadEquipment(std::string_view mainFile, const ContentCatalogue& catalogue) {
    const GrowingNameList files(catalogue.names(ListId::Equipment), kNewEquipment);
    return openRecord(equipmentKind(), mainFile, files, catalogue);
}

std::string loadNotice(std::string_view mainFile, const SessionLoad& load) {
    return messages::loadNotice(equipmentKind(), mainFile, load);
}

// The texts of a form after a load, as the form applies them.
FormTexts formAfter(const SessionLoad& load) {
    FormTexts form(equipmentKind());
    for (const FieldShown& shown : load.session.shown())
        form.at(shown.field) = shown.text;
    return form;
}

// A content tree with a few names, and the equipment folder to load from.
class EquipmentLoading : public ::testing::Test {
protected:
    EquipmentLoading() {
        catalogue_.folder(ListId::Equipment) = folder_.makeFolder("Modules/Equip/Equips");
        catalogue_.names(ListId::Equipment) = {"新建装备", "sword"};
        catalogue_.names(ListId::Templates) = {"新建文件", "t1"};
        catalogue_.names(ListId::Classes) = {"knight", "mage"};
        catalogue_.names(ListId::BasicEntries) = {"新建文件", "atk", "5"};
        catalogue_.names(ListId::RandomEntries) = {"fire"};
    }

    SessionLoad load(std::string_view document) {
        folder_.write("Modules/Equip/Equips/sword.yml", document);
        return loadEquipment("sword", catalogue_);
    }

    // Each widget's final text, "#n" added where a box is set to choice n.
    static std::map<std::string, std::string> shown(const SessionLoad& load) {
        std::map<std::string, std::string> result;
        for (const FieldShown& change : load.session.shown())
            result[widgetName(change.field)] =
                change.text + (change.choice ? "#" + std::to_string(*change.choice) : "");
        return result;
    }

    testing::TempFolder folder_;
    ContentCatalogue catalogue_;
};

constexpr std::string_view kComplete = "name: 剑客的剑\n"
                                       "type: stone_sword\n"
                                       "equip-type: 剑\n"
                                       "need-level: 10\n"
                                       "need-class: knight\n"
                                       "template: t1\n"
                                       "template-not-appraisal: unlisted\n"
                                       "reset: 'true'\n"
                                       "streng: 'false'\n"
                                       "gem: {driller: 'true'}\n"
                                       "entry: {basic: atk, random: fire}\n"
                                       "introduce: [line 1, line 2]\n";

TEST_F(EquipmentLoading, FillsEveryWidgetInTheFormsOrder) {
    const SessionLoad result = load(kComplete);
    EXPECT_TRUE(result.applies);
    EXPECT_FALSE(result.stop);
    std::vector<std::string> order;
    for (const FieldShown& change : result.session.shown())
        order.push_back(widgetName(change.field));
    EXPECT_EQ(order,
              (std::vector<std::string>{"inp1", "inp2", "inp4", "inp5", "cbb5", "cbb6", "cbb7",
                                        "cbb2", "cbb3", "cbb4", "cbb8", "cbb9", "text1"}));
    EXPECT_EQ(shown(result), (std::map<std::string, std::string>{{"inp1", "剑客的剑"},
                                                                 {"inp2", "stone_sword"},
                                                                 {"inp4", "剑"},
                                                                 {"inp5", "10"},
                                                                 {"cbb5", "t1"},
                                                                 {"cbb6", "unlisted"},
                                                                 {"cbb7", "knight"},
                                                                 {"cbb2", "true#0"},
                                                                 {"cbb3", "false#1"},
                                                                 {"cbb4", "true#0"},
                                                                 {"cbb8", "atk#1"},
                                                                 {"cbb9", "fire"},
                                                                 {"text1", "line 1\nline 2\n"}}));
}

struct Variation {
    const char* name;
    std::string from;                            // a line of the complete document...
    std::string to;                              // ...replaced by this
    std::map<std::string, std::string> expected; // widgets to check
    std::optional<Reason> stop;
    std::string stopKey;
    std::size_t changes; // how many widgets were filled
};

void PrintTo(const Variation& v, std::ostream* out) {
    *out << v.name;
}

class LoadVariations : public EquipmentLoading, public ::testing::WithParamInterface<Variation> {};

TEST_P(LoadVariations, FillOrStopWhereTheValueSays) {
    const Variation& v = GetParam();
    std::string document(kComplete);
    const std::size_t at = document.find(v.from);
    ASSERT_NE(at, std::string::npos) << v.from;
    document.replace(at, v.from.size(), v.to);

    const SessionLoad result = load(document);
    const auto widgets = shown(result);
    for (const auto& [widget, text] : v.expected) {
        const auto found = widgets.find(widget);
        if (text == "<unchanged>")
            EXPECT_EQ(found, widgets.end()) << widget;
        else if (found == widgets.end())
            ADD_FAILURE() << widget << " not filled";
        else
            EXPECT_EQ(found->second, text) << widget;
    }
    EXPECT_EQ(result.session.shown().size(), v.changes);
    ASSERT_EQ(result.stop.has_value(), v.stop.has_value());
    if (v.stop) {
        EXPECT_EQ(result.stop->reason, *v.stop);
        EXPECT_EQ(result.stop->key, v.stopKey);
        EXPECT_NE(loadNotice("sword", result).find("sword.yml"), std::string::npos);
    }

    // A module check finds the same stop without making the texts.
    const auto read = yaml::readDocument(document, yaml::kContentLimits);
    ASSERT_TRUE(read.ok());
    const std::optional<LoadStop> stop = loadStopOf(equipmentKind(), read.value(), catalogue_);
    ASSERT_EQ(stop.has_value(), result.stop.has_value());
    if (stop) {
        EXPECT_EQ(stop->reason, result.stop->reason);
        EXPECT_EQ(stop->field, result.stop->field);
        EXPECT_EQ(stop->key, result.stop->key);
        EXPECT_EQ(stop->detail, result.stop->detail);
        EXPECT_EQ(stop->valueKind, result.stop->valueKind);
        EXPECT_EQ(stop->index, result.stop->index);
    }
}

const std::string kUnchanged = "<unchanged>";

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, LoadVariations,
    ::testing::Values(
        Variation{"can_reset_upper", "reset: 'true'\n", "can-reset: TRUE\n", {{"cbb2", "true#0"}}, {}, "", 13},
        Variation{"can_reset_over_reset", "reset: 'true'\n", "reset: true\ncan-reset: false\n",
                  {{"cbb2", "false#1"}}, {}, "", 13},
        Variation{"reset_string_capitalised", "reset: 'true'\n", "reset: 'True'\n", {{"cbb2", "true#0"}}, {}, "", 13},
        Variation{"reset_number", "reset: 'true'\n", "reset: 1\n", {{"cbb7", "knight"}, {"cbb2", kUnchanged}},
                  Reason::BadFlag, "reset", 7},
        Variation{"no_reset_at_all", "reset: 'true'\n", "", {{"cbb2", kUnchanged}, {"cbb3", "false#1"}}, {}, "", 12},
        Variation{"can_streng_no", "streng: 'false'\n", "can-streng: no\n", {{"cbb3", "false#1"}}, {}, "", 13},
        Variation{"null_need_class", "need-class: knight\n", "need-class:\n", {{"cbb7", "None"}}, {}, "", 13},
        Variation{"boolean_need_class", "need-class: knight\n", "need-class: yes\n", {{"cbb7", "True"}}, {}, "", 13},
        Variation{"boolean_name", "name: 剑客的剑\n", "name: on\n", {{"inp1", "1"}}, {}, "", 13},
        Variation{"hex_need_level", "need-level: 10\n", "need-level: 0x1F\n", {{"inp5", "31"}}, {}, "", 13},
        Variation{"null_template", "template: t1\n", "template: ~\n", {{"inp5", "10"}, {"cbb5", kUnchanged}},
                  Reason::NullValue, "template", 4},
        Variation{"sequence_name", "name: 剑客的剑\n", "name: [a]\n", {}, Reason::NotText, "name", 0},
        Variation{"missing_type", "type: stone_sword\n", "", {{"inp1", "剑客的剑"}}, Reason::MissingKey, "type", 1},
        Variation{"basic_number", "basic: atk", "basic: 5", {{"cbb4", "true#0"}, {"cbb8", kUnchanged}},
                  Reason::UnlistedName, "entry.basic", 10},
        Variation{"basic_head_entry", "basic: atk", "basic: 新建文件", {{"cbb8", "新建文件#0"}}, {}, "", 13},
        Variation{"no_gem", "gem: {driller: 'true'}\n", "", {{"cbb3", "false#1"}, {"cbb4", kUnchanged}},
                  Reason::MissingKey, "gem", 9},
        Variation{"gem_not_mapping", "gem: {driller: 'true'}\n", "gem: x\n", {}, Reason::NotMapping, "gem", 9},
        Variation{"driller_bad", "driller: 'true'", "driller: maybe", {}, Reason::BadFlag, "gem.driller", 9},
        Variation{"no_random", ", random: fire", "", {{"cbb8", "atk#1"}}, Reason::MissingKey, "entry.random", 11},
        Variation{"introduce_line_break", "introduce: [line 1, line 2]", "introduce: [\"a\\nb\", c, d]",
                  {{"text1", "a\nc\nd\nb\n"}}, {}, "", 13},
        Variation{"introduce_string", "introduce: [line 1, line 2]", "introduce: 剑😀x",
                  {{"text1", "剑\n😀\nx\n"}}, {}, "", 13},
        Variation{"introduce_mapping", "introduce: [line 1, line 2]", "introduce: {b: 1, a: 2}",
                  {{"text1", "b\na\n"}}, {}, "", 13},
        Variation{"introduce_number", "introduce: [line 1, line 2]", "introduce: 12",
                  {{"text1", ""}}, Reason::BadIntroduce, "introduce", 13},
        Variation{"introduce_null", "introduce: [line 1, line 2]", "introduce:",
                  {{"text1", ""}}, Reason::BadIntroduce, "introduce", 13},
        Variation{"introduce_bad_element", "introduce: [line 1, line 2]", "introduce: [a, 1, b]",
                  {{"text1", "a\n"}}, Reason::IntroduceItem, "introduce", 13},
        Variation{"introduce_number_key", "introduce: [line 1, line 2]", "introduce: {a: 1, 2: b}",
                  {{"text1", "a\n"}}, Reason::IntroduceItem, "introduce", 13},
        Variation{"introduce_empty", "introduce: [line 1, line 2]", "introduce: []",
                  {{"text1", ""}}, {}, "", 13}),
    [](const ::testing::TestParamInfo<Variation>& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(EquipmentLoading, StopsAtOnceOnAFileThatIsNotAMappingOrNotYaml) {
    const SessionLoad list = load("- a\n- b\n");
    ASSERT_TRUE(list.stop);
    EXPECT_EQ(list.stop->reason, Reason::RootNotMapping);
    EXPECT_TRUE(list.session.shown().empty());

    const SessionLoad broken = load("name: [unclosed\n");
    ASSERT_TRUE(broken.stop);
    EXPECT_EQ(broken.stop->reason, Reason::ReadFailed);
    EXPECT_TRUE(broken.session.shown().empty());
    const std::string notice = loadNotice("sword", broken);
    EXPECT_EQ(notice.substr(0, notice.find('\n')), "未能完整读取 sword.yml");
    EXPECT_NE(notice.find("第 2 行第 1 列"), std::string::npos) << notice;
}

TEST_F(EquipmentLoading, EntriesThatAreNotFilesFailToLoadCleanly) {
    folder_.makeFolder("Modules/Equip/Equips/folder.yml");
    catalogue_.names(ListId::Equipment) = {"新建装备", "absent", "folder", "sword"};
    for (const char* name : {"folder", "absent"}) {
        const SessionLoad result = loadEquipment(name, catalogue_);
        ASSERT_TRUE(result.stop) << name;
        EXPECT_EQ(result.stop->reason, Reason::ReadFailed);
        EXPECT_EQ(result.stop->readError->kind, yaml::ReadError::Kind::CannotOpen);
        EXPECT_TRUE(result.session.shown().empty());
    }
}

TEST_F(EquipmentLoading, IgnoresNamesThatAreNotListed) {
    folder_.write("Modules/Equip/Equips/other.yml", kComplete);
    const SessionLoad result = loadEquipment("other", catalogue_);
    EXPECT_FALSE(result.applies);
    // Nothing is given to the form: what a session with nothing loaded shows.
    EXPECT_EQ(result.session.shown(), RecordSession(equipmentKind()).shown());
    EXPECT_FALSE(result.stop);
    EXPECT_TRUE(result.unreached.empty());
}

TEST_F(EquipmentLoading, FillsTheDefaultsWithTheFirstChoiceOfEachList) {
    const SessionLoad result = loadEquipment("新建装备", catalogue_);
    EXPECT_TRUE(result.session.isNew());
    EXPECT_FALSE(result.stop);
    EXPECT_EQ(shown(result),
              (std::map<std::string, std::string>{{"inp1", "剑客的剑"},
                                                  {"inp2", "stone_sword"},
                                                  {"inp4", "剑"},
                                                  {"inp5", "{equip.level}"},
                                                  {"cbb2", "true#0"},
                                                  {"cbb3", "true#0"},
                                                  {"cbb4", "true#0"},
                                                  {"cbb5", "新建文件#0"},
                                                  {"cbb6", "新建文件#0"},
                                                  {"cbb7", "knight#0"},
                                                  {"cbb8", "新建文件#0"},
                                                  {"cbb9", "fire#0"},
                                                  {"text1", "§7普通的武器\n§7伤害不高\n"}}));
}

TEST_F(EquipmentLoading, DefaultsStopAtABoxWithoutChoices) {
    catalogue_.names(ListId::Classes).clear();
    const SessionLoad result = loadEquipment("新建装备", catalogue_);
    ASSERT_TRUE(result.stop);
    EXPECT_EQ(result.stop->reason, Reason::EmptyChoiceList);
    EXPECT_EQ(widgetName(result.stop->field), "cbb7");
    EXPECT_EQ(widgetName(result.session.shown().back().field), "cbb6");
    const std::string notice = loadNotice("新建装备", result);
    EXPECT_EQ(notice, "未能填完默认值\n“所需职业:”没有可选的职业（职业文件夹中没有文件）");
}

// Loading a file the editor wrote and saving it at once writes the same bytes.
TEST_F(EquipmentLoading, AWrittenFileLoadsAndSavesToTheSameBytes) {
    for (const char* mainFile : {"新建装备", "sword"}) {
        SCOPED_TRACE(mainFile);
        if (std::string_view(mainFile) == "sword")
            load(std::string(kComplete) + "unbreakable: true\ndamage: 5\n");
        FormTexts form = formAfter(loadEquipment(mainFile, catalogue_));
        form.fileName() = "copy";
        const testing::FormSave first = testing::saveForm(form, catalogue_);
        ASSERT_EQ(first.result, testing::FormSave::Result::Created);
        const std::string written = testing::readBytes(first.file);

        NameList& names = catalogue_.names(ListId::Equipment);
        const auto place = std::upper_bound(names.begin() + 1, names.end(), "copy", catalogueOrder);
        names.insert(place, "copy"); // as a new start would list it
        const SessionLoad again = loadEquipment("copy", catalogue_);
        ASSERT_FALSE(again.stop);
        FormTexts reloaded = formAfter(again);
        reloaded.fileName() = "copy";
        ASSERT_EQ(testing::saveForm(reloaded, catalogue_).result,
                  testing::FormSave::Result::Overwritten);
        EXPECT_EQ(testing::readBytes(first.file), written);
        names.erase(std::find(names.begin(), names.end(), "copy"));
    }
}

// What a stopped load leaves as it was, for the form to mark.
TEST_F(EquipmentLoading, AStoppedLoadNamesTheWidgetsItDidNotReach) {
    const auto names = [](const std::vector<std::size_t>& rows) {
        std::vector<std::string> widgets;
        for (const std::size_t row : rows)
            widgets.push_back(widgetName(row));
        return widgets;
    };
    std::string document(kComplete);
    document.replace(document.find("template: t1"), 12, "template: ~");
    EXPECT_EQ(names(load(document).unreached),
              (std::vector<std::string>{"cbb5", "cbb6", "cbb7", "cbb2", "cbb3", "cbb4", "cbb8",
                                        "cbb9", "text1"}));
    // An optional flag the file lacks was passed, not missed.
    std::string noReset(kComplete);
    noReset.replace(noReset.find("reset: 'true'\n"), 14, "");
    noReset.replace(noReset.find("gem: {driller: 'true'}\n"), 23, "");
    EXPECT_EQ(names(load(noReset).unreached),
              (std::vector<std::string>{"cbb4", "cbb8", "cbb9", "text1"}));
    EXPECT_EQ(load("[a]\n").unreached.size(), 13u);
    EXPECT_TRUE(load(kComplete).unreached.empty());

    catalogue_.names(ListId::Classes).clear();
    EXPECT_EQ(names(loadEquipment("新建装备", catalogue_).unreached),
              (std::vector<std::string>{"cbb7", "cbb8", "cbb9", "text1"}));
}

TEST(DescriptionText, InsertsEachElementAtTheStartOfItsLine) {
    EXPECT_EQ(descriptionText({}), "");
    EXPECT_EQ(descriptionText({"a", "b"}), "a\nb\n");
    EXPECT_EQ(descriptionText({"a\nb", "c"}), "a\nc\nb\n");
    EXPECT_EQ(descriptionText({"a\nb\nc", "d", "e"}), "a\nd\ne\nb\nc\n");
    EXPECT_EQ(descriptionText({"", "x"}), "\nx\n");
    EXPECT_EQ(descriptionText({"a\n\n", "b"}), "a\nb\n\n\n");
}

} // namespace
} // namespace kestrune
