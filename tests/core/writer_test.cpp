#include "equipment_record.h"
#include "yaml_reader.h"
#include "yaml_writer.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrune::yaml {
namespace {

EquipmentFormTexts newEquipmentDefaults() {
    EquipmentFormTexts form;
    form.name = "剑客的剑";
    form.type = "stone_sword";
    form.equipType = "剑";
    form.needLevel = "{equip.level}";
    form.needClass = "knight";
    form.reset = "true";
    form.streng = "true";
    form.driller = "true";
    form.templateName = "新建文件";
    form.templateNotAppraisal = "新建文件";
    form.basic = "新建文件";
    form.random = "fire";
    form.description = "§7普通的武器\n§7伤害不高\n";
    return form;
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

TEST(Writer, WritesTheNewEquipmentDefaultsByteForByte) {
    EXPECT_EQ(writeRecord(equipmentRecord(newEquipmentDefaults()), LineEnding::Lf), kWorkedExample);
}

TEST(Writer, UsesTheGivenLineEndingForEveryLine) {
    std::string expected;
    for (const char c : kWorkedExample) {
        if (c == '\n')
            expected += '\r';
        expected += c;
    }
    EXPECT_EQ(writeRecord(equipmentRecord(newEquipmentDefaults()), LineEnding::CrLf), expected);
}

TEST(Writer, WritesAnEmptyDescriptionAndEmptyFieldsQuoted) {
    EquipmentFormTexts form = newEquipmentDefaults();
    form.description = "\n  \n";
    form.name.clear();
    form.needLevel = "10";
    const std::string text = writeRecord(equipmentRecord(form), LineEnding::Lf);
    EXPECT_NE(text.find("\nintroduce: []\n"), std::string::npos);
    EXPECT_NE(text.find("\nname: ''\n"), std::string::npos);
    EXPECT_NE(text.find("\nneed-level: '10'\n"), std::string::npos);
}

struct OracleRow {
    std::string_view value;
    std::string_view document;
};

#define S(literal) std::string_view(literal, sizeof(literal) - 1)
const OracleRow kOracle[] = {
#include "writer_oracle.inc"
};
#undef S

// The written form of a string at every place the record puts strings, as
// PyYAML's emitter writes it: plain or quoted, escapes, and folding.
TEST(Writer, AgreesWithPyYamlOnQuotingAndFolding) {
    for (const OracleRow& row : kOracle) {
        SCOPED_TRACE("string: \"" + std::string(row.value) + "\"");
        const std::string value(row.value);
        const Record record = {
            {"name", value},
            {"entry", StringPairs{{"random", "r"}, {"basic", value}}},
            {"introduce", StringList{value, "x"}},
        };
        EXPECT_EQ(writeRecord(record, LineEnding::Lf), row.document);
    }
}

struct StyleCase {
    const char* value;
    const char* line;
};

class DecidedStyles : public ::testing::TestWithParam<StyleCase> {};

// Where the editor departs from PyYAML: characters past U+FFFF stay as they
// are inside double quotes, and NEL is escaped rather than written raw.
TEST_P(DecidedStyles, AreWrittenSo) {
    const Record record = {{"name", std::string(GetParam().value)}};
    EXPECT_EQ(writeRecord(record, LineEnding::Lf), std::string(GetParam().line) + "\n");
}

INSTANTIATE_TEST_SUITE_P(Table, DecidedStyles,
                         ::testing::Values(StyleCase{"剑😀", "name: 剑😀"},
                                           StyleCase{"a\t😀", "name: \"a\\t😀\""},
                                           StyleCase{"a\xC2\x85"
                                                     "b",
                                                     "name: \"a\\Nb\""},
                                           StyleCase{"\xF4\x8F\xBF\xBF", "name: \xF4\x8F\xBF\xBF"},
                                           StyleCase{"<<", "name: '<<'"},
                                           StyleCase{"=", "name: '='"},
                                           StyleCase{"a\xEF\xBB\xBF", "name: \"a\\uFEFF\""}));

std::string readBack(const std::string& value) {
    const Record record = {{"name", value}, {"introduce", StringList{value}}};
    const std::string text = writeRecord(record, LineEnding::Lf);
    const auto document = readDocument(text);
    if (!document)
        return "<read failed: " + document.error().detail + ">\n" + text;
    const Node* name = document->root().find("name");
    const Node* introduce = document->root().find("introduce");
    if (name == nullptr || !name->isString() || introduce == nullptr ||
        introduce->items().size() != 1 || !introduce->items()[0]->isString())
        return "<wrong shape>\n" + text;
    if (introduce->items()[0]->text() != name->text())
        return "<differs between places>\n" + text;
    return name->text();
}

// Whatever string the writer writes reads back, through the reader, as the
// same string.
TEST(Writer, EveryStringReadsBackUnchanged) {
    std::vector<std::string> awkward = {"",
                                        " ",
                                        "  ",
                                        " a",
                                        "a ",
                                        "a  b",
                                        "#",
                                        "# a",
                                        "a #b",
                                        "a#b",
                                        ": ",
                                        "a: b",
                                        "a:",
                                        ":a",
                                        "- ",
                                        "-",
                                        "? ",
                                        "?",
                                        "---",
                                        "...",
                                        "--- a",
                                        "'",
                                        "''",
                                        "\"",
                                        "\\",
                                        "it's",
                                        "{equip.level}",
                                        "[a]",
                                        "&a",
                                        "*a",
                                        "!a",
                                        "|",
                                        ">",
                                        "%",
                                        "@",
                                        "`",
                                        "true",
                                        "False",
                                        "yes",
                                        "ON",
                                        "null",
                                        "~",
                                        "10",
                                        "-1.5",
                                        "0x1F",
                                        "1:30",
                                        "2001-12-14",
                                        ".inf",
                                        "<<",
                                        "=",
                                        "\t",
                                        "a\tb",
                                        "\n",
                                        "a\n",
                                        "\na",
                                        "a\nb",
                                        "a\n\nb",
                                        "a \nb",
                                        "a\n b",
                                        "\r",
                                        "a\r\nb",
                                        std::string("a\0b", 3),
                                        "\x1b",
                                        "\x7f",
                                        "\xC2\x85",
                                        "a\xC2\x85"
                                        "b",
                                        "\xE2\x80\xA8",
                                        "a\xE2\x80\xA8"
                                        "b",
                                        "\xE2\x80\xA9 a",
                                        "\xEF\xBB\xBF",
                                        "\xC2\xA0",
                                        "a\xC2\xA0",
                                        "§7普通的武器",
                                        "新建 文件",
                                        "新建　文件",
                                        "剑 " + std::string(100, 'x'),
                                        "😀",
                                        "a 😀 b",
                                        "\t😀",
                                        "\xF4\x8F\xBF\xBF"};
    std::string longText;
    for (int i = 0; i < 40; ++i)
        longText += (i % 3 == 0 ? "word  " : "w ");
    awkward.push_back(longText);
    for (int width = 70; width <= 90; ++width) {
        awkward.push_back(std::string(width, 'x') + " y z");
        awkward.push_back(std::string(width, 'x') + "  y");
        awkward.push_back("'" + std::string(width, 'x') + " y '");
        awkward.push_back("\t" + std::string(width, 'x') + " \\ y");
        awkward.push_back("\t" + std::string(width, 'x') + "  y");
        awkward.push_back(std::string(width / 2, 'x') + "\n" + std::string(width, 'y') + " z");
        std::string cjk;
        for (int i = 0; i < width; ++i)
            cjk += i % 7 == 6 ? " " : "剑";
        awkward.push_back(cjk);
    }
    for (const std::string& value : awkward)
        EXPECT_EQ(readBack(value), value);
}

// A record written and read back has the same keys, kinds and values.
TEST(Writer, ARecordReadsBackAsTheSameRecord) {
    EquipmentFormTexts form = newEquipmentDefaults();
    form.needLevel = "10";
    form.reset = "";
    form.description = "  a: b\n#c\n\t'q'\n";
    const Record record = equipmentRecord(form);
    const auto document = readDocument(writeRecord(record));
    ASSERT_TRUE(document.ok());
    const Node& root = document->root();
    ASSERT_EQ(root.entryCount(), record.size());
    for (const RecordField& field : record) {
        SCOPED_TRACE(field.key);
        const Node* value = root.find(field.key);
        ASSERT_NE(value, nullptr);
        if (const auto* text = std::get_if<std::string>(&field.value)) {
            EXPECT_TRUE(value->isString());
            EXPECT_EQ(value->text(), *text);
        } else if (const auto* number = std::get_if<std::int64_t>(&field.value)) {
            EXPECT_EQ(value->kind(), NodeKind::Integer);
            EXPECT_EQ(value->text(), std::to_string(*number));
        } else if (const auto* pairs = std::get_if<StringPairs>(&field.value)) {
            ASSERT_EQ(value->entryCount(), pairs->size());
            for (const auto& [key, text] : *pairs)
                EXPECT_EQ(value->find(key)->text(), text);
        } else {
            const auto& items = std::get<StringList>(field.value);
            ASSERT_EQ(value->items().size(), items.size());
            for (std::size_t i = 0; i < items.size(); ++i)
                EXPECT_EQ(value->items()[i]->text(), items[i]);
        }
    }
}

} // namespace
} // namespace kestrune::yaml
