// What the check finds in the file a panel shows, and how it follows the
// form as the user types.
#include "check_rules.h"
#include "equipment_kind.h"
#include "file_rules.h"
#include "form_rules.h"
#include "gem_kind.h"
#include "record_session.h"
#include "template_kind.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace kestrune {
namespace {

// A module whose lists hold these names, without files.
ContentCatalogue catalogueWith(std::vector<std::pair<ListId, NameList>> lists) {
    ContentCatalogue catalogue;
    for (auto& [list, names] : lists)
        catalogue.names(list) = std::move(names);
    return catalogue;
}

std::size_t rowOf(const RecordKind& kind, std::string_view widget) {
    for (std::size_t i = 0; i < kind.fields.size(); ++i)
        if (kind.fields[i].widget == widget)
            return i;
    ADD_FAILURE() << "no widget " << widget;
    return 0;
}

FormTexts textsOf(const RecordSession& session) {
    FormTexts texts(session.kind());
    for (std::size_t i = 0; i < session.fields().size(); ++i)
        texts.at(i) = session.fields()[i].text;
    return texts;
}

// Each finding as "rule widget: message", the widget "-" for none.
std::vector<std::string> described(const RecordKind& kind, const std::vector<Finding>& found) {
    std::vector<std::string> lines;
    for (const Finding& finding : found) {
        const auto field = fieldOf(kind, finding);
        lines.push_back(std::string(ruleName(finding.rule)) + " " +
                        (field ? std::string(kind.fields[*field].widget) : "-") + ": " +
                        finding.message);
    }
    return lines;
}

const ContentCatalogue kModule = catalogueWith({
    {ListId::Templates, {"新建文件", "blade", "staff"}},
    {ListId::BasicEntries, {"新建文件", "atk"}},
    {ListId::Gems, {"新建文件", "ruby", "sapphire"}},
    {ListId::Classes, {"knight"}},
    {ListId::RandomEntries, {"fire"}},
});

TEST(FormFindings, AnEquipmentFileSaysWhatItsSaveWillResetRenameAndDrop) {
    const NameIndex index(kModule);
    const SessionLoad load =
        openRecordText(equipmentKind(), "iron",
                       "name: 铁剑\ntype: iron\ndamage: 6\nequip-type: 剑\n"
                       "need-level: 10\nneed-class: knight\ncan-reset: 'true'\n"
                       "can-streng: 'true'\ngem:\n  driller: 'true'\n"
                       "template: blade\ntemplate-not-appraisal: blade\n"
                       "custom-model-data: 1001\nentry:\n  basic: atk\n"
                       "  random: fire\ncustom:\n- glow\nintroduce: []\n"
                       "sound: ding\n",
                       kModule);
    const std::vector<Finding> found = loadedFindings(load.session, kModule, index);
    EXPECT_EQ(described(equipmentKind(), found),
              (std::vector<std::string>{
                  "reset-on-save -: 保存时键 “damage” 的值 6 将改为 0",
                  // A key read in place of the widget's own is the widget's.
                  "renamed-key cbb2: 保存时键 “can-reset” 将改写为 “reset”",
                  "renamed-key cbb3: 保存时键 “can-streng” 将改写为 “streng”",
                  "reset-on-save -: 保存时键 “custom-model-data” 的值 1001 将改为 0",
                  "reset-on-save -: 保存时键 “custom” 的值 序列 将改为 []",
                  "dropped-key -: 保存时将删除键 “sound”",
              }));
    // Typing changes none of it: the save still writes the fixed values.
    FormTexts texts = textsOf(load.session);
    texts.at(rowOf(equipmentKind(), "inp1")) = "钢剑";
    EXPECT_EQ(formFindings(load.session, texts, found, index).size(), found.size());
}

TEST(FormFindings, AReferenceFixedInTheFormLosesItsFindingAndANewOneIsFound) {
    const NameIndex index(kModule);
    const SessionLoad load =
        openRecordText(gemKind(), "g", "name: g\ntemplate: gone\nentry: atk\n", kModule);
    const std::vector<Finding> found = loadedFindings(load.session, kModule, index);
    ASSERT_EQ(described(gemKind(), found),
              std::vector<std::string>{
                  "dangling-reference gemTemplate: 键 “template” 的值 “gone” 没有对应的模板文件"});
    EXPECT_EQ(found[0].line, 2u);

    FormTexts texts = textsOf(load.session);
    texts.at(rowOf(gemKind(), "gemTemplate")) = "staff";
    EXPECT_TRUE(formFindings(load.session, texts, found, index).empty());

    texts.at(rowOf(gemKind(), "gemEntry")) = "atk2";
    EXPECT_EQ(described(gemKind(), formFindings(load.session, texts, found, index)),
              std::vector<std::string>{
                  "dangling-reference gemEntry: 键 “entry” 的值 “atk2” 没有对应的固定词条文件"});
    // An emptied box names no file.
    texts.at(rowOf(gemKind(), "gemEntry")) = "";
    EXPECT_TRUE(formFindings(load.session, texts, found, index).empty());
}

TEST(FormFindings, EachLineOfATemplatesGemsIsLookedUp) {
    const NameIndex index(kModule);
    const SessionLoad load =
        openRecordText(templateKind(), "t", "name: t\ngems:\n- ruby\n- opal\n", kModule);
    const std::vector<Finding> found = loadedFindings(load.session, kModule, index);
    ASSERT_EQ(described(templateKind(), found),
              std::vector<std::string>{"dangling-reference templateGems: 键 “gems” 的第 2 项 "
                                       "“opal” 没有对应的宝石文件"});
    FormTexts texts = textsOf(load.session);
    texts.at(rowOf(templateKind(), "templateGems")) = "ruby\nsapphire\nRuby";
    EXPECT_EQ(described(templateKind(), formFindings(load.session, texts, found, index)),
              std::vector<std::string>{"dangling-reference templateGems: 键 “gems” 的第 3 项 "
                                       "“Ruby” 没有对应的宝石文件"});
}

TEST(FormFindings, AFormWithNothingInItIsAnEmptyRecord) {
    const NameIndex index(kModule);
    const SessionLoad load = openRecordText(gemKind(), "g", "{}\n", kModule);
    const std::vector<Finding> found = loadedFindings(load.session, kModule, index);
    ASSERT_EQ(described(gemKind(), found),
              std::vector<std::string>{"empty-record -: 文件里没有任何键"});
    FormTexts texts = textsOf(load.session);
    EXPECT_EQ(formFindings(load.session, texts, found, index).size(), 1u);
    texts.at(rowOf(gemKind(), "gemName")) = "x";
    EXPECT_TRUE(formFindings(load.session, texts, found, index).empty());
}

TEST(FormFindings, ANewGemNamesNoFile) {
    const NameIndex index(kModule);
    const SessionLoad load = openRecord(
        gemKind(), "新建文件", GrowingNameList(kModule.names(ListId::Gems), "新建文件"), kModule);
    ASSERT_TRUE(load.session.isNew());
    EXPECT_EQ(load.session.fields()[rowOf(gemKind(), "gemTemplate")].text, "");
    EXPECT_EQ(load.session.fields()[rowOf(gemKind(), "gemEntry")].text, "");
    const FormTexts texts = textsOf(load.session);
    EXPECT_TRUE(
        formFindings(load.session, texts, loadedFindings(load.session, kModule, index), index)
            .empty());
}

TEST(FileChecks, AFileOfAKindThatKeepsEveryKeyWithNoKeyIsAnEmptyRecord) {
    const NameIndex index(kModule);
    const struct {
        ListId list;
        const char* text;
        bool empty;
    } cases[] = {
        {ListId::Gems, "", true},           {ListId::Gems, "{}\n", true},
        {ListId::Templates, "~\n", true},   {ListId::BasicEntries, "# only a note\n", true},
        {ListId::Gems, "name: x\n", false}, {ListId::Equipment, "{}\n", false},
    };
    for (const auto& row : cases) {
        const auto found = checkFileText(row.list, row.text, kModule, index);
        const bool empty = std::any_of(found.begin(), found.end(), [](const Finding& f) {
            return f.rule == CheckRule::EmptyRecord;
        });
        EXPECT_EQ(empty, row.empty) << row.text;
    }
}

} // namespace
} // namespace kestrune
