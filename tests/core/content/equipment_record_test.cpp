// The equipment record a form gives, and its bytes on disk.
#include "description_text.h"
#include "equipment_kind.h"
#include "form_save.h"
#include "form_widgets.h"
#include "record_rewrite.h"
#include "yaml_reader.h"
#include "yaml_writer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace kestrune {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using yaml::LineEnding;
using yaml::Value;

FormTexts newEquipmentDefaults() {
    FormTexts form(equipmentKind());
    testing::widgetText(form, "inp1") = "剑客的剑";
    testing::widgetText(form, "inp2") = "stone_sword";
    testing::widgetText(form, "inp4") = "剑";
    testing::widgetText(form, "inp5") = "{equip.level}";
    testing::widgetText(form, "cbb7") = "knight";
    testing::widgetText(form, "cbb2") = "true";
    testing::widgetText(form, "cbb3") = "true";
    testing::widgetText(form, "cbb4") = "true";
    testing::widgetText(form, "cbb5") = "新建文件";
    testing::widgetText(form, "cbb6") = "新建文件";
    testing::widgetText(form, "cbb8") = "新建文件";
    testing::widgetText(form, "cbb9") = "fire";
    testing::widgetText(form, "text1") = "§7普通的武器\n§7伤害不高\n";
    return form;
}

std::string written(const FormTexts& form, LineEnding lineEnding = LineEnding::Lf) {
    return yaml::writeDocument(recordFromForm(form), lineEnding).value();
}

constexpr std::string_view kWorkedExample = "custom: []\n"
                                            "custom-model-data: 0\n"
                                            "damage: 0\n"
                                            "entry:\n"
                                            "  basic: 新建文件\n"
                                            "  random: fire\n"
                                            "equip-type: 剑\n"
                                            "gem:\n"
                                            "  driller: 'true'\n"
                                            "hide: 63\n"
                                            "introduce:\n"
                                            "- §7普通的武器\n"
                                            "- §7伤害不高\n"
                                            "name: 剑客的剑\n"
                                            "need-class: knight\n"
                                            "need-level: '{equip.level}'\n"
                                            "reset: 'true'\n"
                                            "streng: 'true'\n"
                                            "template: 新建文件\n"
                                            "template-not-appraisal: 新建文件\n"
                                            "type: stone_sword\n"
                                            "unbreakable: 'false'\n";

TEST(DescriptionLines, SplitsAtLineBreaksTrimsAndDropsEmptyLines) {
    EXPECT_THAT(descriptionLines("§7a\n\n   \n  b c  \n\tindented\n"),
                ElementsAre("§7a", "b c", "indented"));
    EXPECT_THAT(descriptionLines("a\r\nb\rc\xC2\x85"
                                 "d\xE2\x80\xA8"
                                 "e\xE2\x80\xA9"
                                 "f"),
                ElementsAre("a", "b", "c", "d", "e", "f"));
    // Unicode white space, the ideographic space among it, is trimmed too.
    EXPECT_THAT(descriptionLines("\xE3\x80\x80全角\xE3\x80\x80\n\xC2\xA0x\xE2\x80\x83"),
                ElementsAre("全角", "x"));
    EXPECT_THAT(descriptionLines("a\xE2\x80\x8B"),
                ElementsAre("a\xE2\x80\x8B")); // ZWSP is no space
    EXPECT_THAT(descriptionLines("\n \n"), IsEmpty());
    EXPECT_THAT(descriptionLines(""), IsEmpty());
}

TEST(EquipmentRecord, HoldsTheSeventeenKeysInTableOrderWithTheFixedValues) {
    FormTexts form(equipmentKind());
    testing::widgetText(form, "inp1") = "n";
    testing::widgetText(form, "inp5") = "10";
    testing::widgetText(form, "cbb4") = "false";
    testing::widgetText(form, "cbb8") = "b";
    testing::widgetText(form, "cbb9") = "r";
    testing::widgetText(form, "text1") = "x\n";
    const Value record = recordFromForm(form);

    ASSERT_EQ(record.entryCount(), kEquipmentKeys.size());
    for (std::size_t i = 0; i < kEquipmentKeys.size(); ++i)
        EXPECT_EQ(record.key(i).text(), kEquipmentKeys[i]);
    const auto value = [&](std::size_t i) { return record.value(i); };
    EXPECT_EQ(value(0), Value::string("n"));
    EXPECT_EQ(value(2), Value::integer(0));
    EXPECT_EQ(value(4), Value::string("10")); // a string, not a number
    EXPECT_EQ(value(8), Value::mapping({{Value::string("driller"), Value::string("false")}}));
    EXPECT_EQ(value(11), Value::string("false"));
    EXPECT_EQ(value(12), Value::integer(0));
    EXPECT_EQ(value(13), Value::integer(63));
    EXPECT_EQ(value(14), Value::mapping({{Value::string("basic"), Value::string("b")},
                                         {Value::string("random"), Value::string("r")}}));
    EXPECT_EQ(value(15), Value::sequence({}));
    EXPECT_EQ(value(16), Value::sequence({Value::string("x")}));
}

TEST(EquipmentRecord, WritesTheNewEquipmentDefaultsByteForByte) {
    EXPECT_EQ(written(newEquipmentDefaults()), kWorkedExample);
}

TEST(EquipmentRecord, UsesTheGivenLineEndingForEveryLine) {
    std::string expected;
    for (const char c : kWorkedExample) {
        if (c == '\n')
            expected += '\r';
        expected += c;
    }
    EXPECT_EQ(written(newEquipmentDefaults(), LineEnding::CrLf), expected);
}

TEST(EquipmentRecord, WritesAnEmptyDescriptionAndEmptyFieldsQuoted) {
    FormTexts form = newEquipmentDefaults();
    testing::widgetText(form, "text1") = "\n  \n";
    testing::widgetText(form, "inp1").clear();
    testing::widgetText(form, "inp5") = "10";
    const std::string text = written(form);
    EXPECT_NE(text.find("\nintroduce: []\n"), std::string::npos);
    EXPECT_NE(text.find("\nname: ''\n"), std::string::npos);
    EXPECT_NE(text.find("\nneed-level: '10'\n"), std::string::npos);
}

// A record written and read back has the same keys, kinds and values.
TEST(EquipmentRecord, ReadsBackAsTheSameRecord) {
    FormTexts form = newEquipmentDefaults();
    testing::widgetText(form, "inp5") = "10";
    testing::widgetText(form, "cbb2") = "";
    testing::widgetText(form, "text1") = "  a: b\n#c\n\t'q'\n";
    const Value record = recordFromForm(form);
    const auto document = yaml::readDocument(written(form));
    ASSERT_TRUE(document.ok());
    const Value& root = document->root();
    ASSERT_EQ(root.entryCount(), record.entryCount());
    for (std::size_t i = 0; i < record.entryCount(); ++i) {
        const Value* value = root.find(record.key(i).text());
        ASSERT_NE(value, nullptr) << record.key(i).text();
        EXPECT_EQ(*value, record.value(i)) << record.key(i).text();
    }
}

} // namespace
} // namespace kestrune
