// Faulty content files, each by its smallest text, as every panel loads them.
#include "entry_kind.h"
#include "equipment_kind.h"
#include "gem_kind.h"
#include "growing_name_list.h"
#include "hostile_texts.h"
#include "panel_words.h"
#include "record_session.h"
#include "temp_folder.h"
#include "template_kind.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrune {
namespace {

constexpr std::string_view kBombRefused = "第 6 行第 15 列：别名 *l3 展开后内容过大";

TEST(FaultyContent, AnAliasBombIsRefusedByEveryPanelAtTheAlias) {
    testing::TempFolder folder;
    ContentCatalogue catalogue;
    catalogue.folder(ListId::Equipment) = folder.makeFolder("Equips");
    catalogue.names(ListId::Equipment) = {"新建装备", "bomb"};
    folder.write("Equips/bomb.yml", testing::nestedAliases(std::string(10240, 'x'), 6));
    const SessionLoad equipment =
        openRecord(equipmentKind(), "bomb",
                   GrowingNameList(catalogue.names(ListId::Equipment), kNewEquipment), catalogue);
    ASSERT_TRUE(equipment.stop);
    EXPECT_NE(messages::loadNotice(equipmentKind(), "bomb", equipment).find(kBombRefused),
              std::string::npos);

    for (const RecordKind* kind :
         {&templateKind(), &basicEntryKind(), &randomEntryKind(), &gemKind()}) {
        const SessionLoad load = openRecordText(
            *kind, "bomb", testing::nestedAliases(std::string(10240, 'x'), 6), ContentCatalogue());
        ASSERT_TRUE(load.failure);
        EXPECT_TRUE(messages::loadNotice(*kind, "bomb", load)
                        .starts_with("未能读取 bomb.yml\n" + std::string(kBombRefused)));
    }
}

// Typed into a panel's box for other keys, the same text is refused on save.
TEST(FaultyContent, AnAliasBombTypedIntoABoxIsNotSaved) {
    const RecordKind& kind = templateKind();
    const SessionLoad load = openRecordText(kind, "tpl", "name: a\n", ContentCatalogue());
    FormTexts texts(kind);
    for (const FieldShown& shown : load.session.shown())
        texts.at(shown.field) = shown.text;
    texts.fileName() = "tpl";
    for (std::size_t i = 0; i < kind.fields.size(); ++i)
        if (kind.fields[i].type == WidgetType::OtherKeys)
            texts.at(i) = testing::nestedAliases(std::string(10240, 'x'), 6);
    ContentCatalogue catalogue;
    catalogue.names(kind.list) = {"新建文件", "tpl"};
    const GrowingNameList list(catalogue.names(kind.list), "新建文件");
    const auto plan = planSave(load.session, texts, list, catalogue);
    ASSERT_FALSE(plan.ok());
    EXPECT_NE(messages::refusalNotice(kind, plan.error()).find(kBombRefused), std::string::npos)
        << messages::refusalNotice(kind, plan.error());
}

// A key given twice: each panel that keeps every key shows the last value,
// saves it, and says so on load.
TEST(FaultyContent, DuplicateKeysAreNamedOnLoadAndTheLastValueIsKept) {
    const std::string text = "name: first\nlore: [a]\nname: last\nextra: 1\nextra: 2\n";
    for (const RecordKind* kind :
         {&templateKind(), &basicEntryKind(), &randomEntryKind(), &gemKind()}) {
        const SessionLoad load = openRecordText(*kind, "dup", text, ContentCatalogue());
        ASSERT_FALSE(load.failure);
        EXPECT_EQ(messages::loadNotice(*kind, "dup", load),
                  "dup.yml 中有重复的键，只显示并保留最后一个值\n"
                  "第 3 行第 1 列：键 “name” 已在第 1 行出现过，"
                  "第 5 行第 1 列：键 “extra” 已在第 4 行出现过");
        FormTexts texts(*kind);
        for (const FieldShown& shown : load.session.shown())
            texts.at(shown.field) = shown.text;
        texts.fileName() = "dup";
        ContentCatalogue catalogue;
        catalogue.names(kind->list) = {"新建文件", "dup"};
        const GrowingNameList list(catalogue.names(kind->list), "新建文件");
        const auto plan = planSave(load.session, texts, list, catalogue);
        ASSERT_TRUE(plan.ok());
        EXPECT_EQ(*plan->record.find("name"), yaml::Value::string("last"));
        EXPECT_EQ(*plan->record.find("extra"), yaml::Value::integer(2));
    }
    EXPECT_TRUE(openRecordText(templateKind(), "one", "name: a\n", ContentCatalogue())
                    .duplicateKeys.empty());
}

} // namespace
} // namespace kestrune
