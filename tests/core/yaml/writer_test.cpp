// The writer on its own: quoting, escapes and folding of strings as PyYAML's
// emitter writes them, keys, every kind of value, and what it refuses.
#include "value_builders.h"
#include "yaml_reader.h"
#include "yaml_writer.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace kestrune::yaml {
namespace {

using testing::map;
using testing::seq;
using testing::str;

std::string written(const Value& value) {
    auto text = writeDocument(value, LineEnding::Lf);
    if (!text)
        return "<refused at " + text.error().path + ">";
    return std::move(text).value();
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
        const Value document = map({
            {"name", str(value)},
            {"entry", map({{"random", str("r")}, {"basic", str(value)}})},
            {"introduce", seq({str(value), str("x")})},
        });
        EXPECT_EQ(written(document), row.document);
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
    EXPECT_EQ(written(map({{"name", str(GetParam().value)}})), std::string(GetParam().line) + "\n");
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
    const std::string text = written(map({{"name", str(value)}, {"introduce", seq({str(value)})}}));
    const auto document = readDocument(text);
    if (!document)
        return "<read failed: " + document.error().detail + ">\n" + text;
    const Value* name = document->root().find("name");
    const Value* introduce = document->root().find("introduce");
    if (name == nullptr || !name->isString() || introduce == nullptr ||
        introduce->items().size() != 1 || !introduce->items()[0].isString())
        return "<wrong shape>\n" + text;
    if (introduce->items()[0].text() != name->text())
        return "<differs between places>\n" + text;
    return std::string(name->text());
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

Value read(std::string_view text) {
    auto document = readDocument(text);
    if (!document)
        throw std::runtime_error("read failed: " + document.error().detail);
    return document->root();
}

// Floats and timestamps keep the text they had in their file; one whose text
// would read back as something else carries its tag.
TEST(Writer, KeepsTheTextOfFloatsAndTimestamps) {
    const Value document = read("a: 1.50\n"
                                "b: 2001-12-14t21:59:43.10-05:00\n"
                                "c: !!float 1\n"
                                "d: !!float 1e3\n"
                                "e: -.inf\n"
                                "f: !!timestamp 2001-12-14\n");
    const std::string text = written(document);
    EXPECT_EQ(text, "a: 1.50\n"
                    "b: 2001-12-14t21:59:43.10-05:00\n"
                    "c: !!float '1'\n"
                    "d: !!float '1e3'\n"
                    "e: -.inf\n"
                    "f: 2001-12-14\n");
    EXPECT_TRUE(sameContent(read(text), document));
}

struct ShapeCase {
    const char* name;
    const char* input;
    const char* output;
};

void PrintTo(const ShapeCase& c, std::ostream* out) {
    *out << c.name;
}

class Shapes : public ::testing::TestWithParam<ShapeCase> {};

// Documents the oracle table leaves out: a root that is not a mapping, keys
// that are not strings, and values shared through aliases.
TEST_P(Shapes, AreWrittenInBlockStyle) {
    const Value document = read(GetParam().input);
    EXPECT_EQ(written(document), GetParam().output);
    EXPECT_TRUE(sameContent(read(GetParam().output), document));
}

INSTANTIATE_TEST_SUITE_P(
    Table, Shapes,
    ::testing::Values(
        // A plain scalar at the root is ended, so that nothing can run on into it.
        ShapeCase{"root_plain", "hello", "hello\n...\n"}, ShapeCase{"root_null", "", "null\n...\n"},
        ShapeCase{"root_quoted", "''", "''\n"}, ShapeCase{"root_empty_mapping", "{}", "{}\n"},
        ShapeCase{"root_sequence", "[a, [b, c], {d: e}, []]", "- a\n- - b\n  - c\n- d: e\n- []\n"},
        // Keys that cannot be compared keep the file's order.
        ShapeCase{"keys_of_other_kinds", "{true: b, 1: a, ~: c, '1': d}",
                  "true: b\n1: a\nnull: c\n'1': d\n"},
        // Numbers by value whatever their spelling; NaN after every other number.
        ShapeCase{"number_keys_by_value",
                  "{1:30: a, 100: b, 0x10: c, 1_0.5: d, .nan: e, 2:00.5: f}",
                  "1_0.5: d\n16: c\n90: a\n100: b\n2:00.5: f\n.nan: e\n"},
        // A scalar that must be quoted, a tab in a timestamp here, keeps its kind by its tag.
        ShapeCase{"quoted_timestamp", "a: 2001-12-14t21:59:43\t-05:00\n",
                  "a: !!timestamp \"2001-12-14t21:59:43\\t-05:00\"\n"},
        ShapeCase{"aliases_in_full", "a: &x {k: [v]}\nb: *x\nc: {<<: *x, m: 1}\n",
                  "a:\n  k:\n  - v\nb:\n  k:\n  - v\nc:\n  k:\n  - v\n  m: 1\n"}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

// Nested past column 80, every space and escape of a double-quoted string is a
// place to fold; the escaped space after a fold must stay one escape.
TEST(Writer, StringsNestedPastTheLineWidthReadBack) {
    for (const char* text : {"\a\a [", "\t x y\tz", "a \x01 b  c"}) {
        Value nested = str(text);
        for (int depth = 0; depth < 45; ++depth)
            nested = seq({nested});
        const auto back = readDocument(written(nested));
        ASSERT_TRUE(back.ok()) << written(nested);
        EXPECT_TRUE(sameContent(back->root(), nested)) << written(nested);
    }
}

TEST(Writer, RefusesTextThatIsNotUtf8AndSaysWhere) {
    const Value bad = map({{"lore", seq({str("ok"), str("no\xFF")})}});
    auto text = writeDocument(bad, LineEnding::Lf);
    ASSERT_FALSE(text.ok());
    EXPECT_EQ(text.error().kind, WriteError::Kind::NotUtf8);
    EXPECT_EQ(text.error().path, "lore[2]");

    const Value badKey = map({{"a", map({{"\xC3(", str("x")}})}});
    text = writeDocument(badKey, LineEnding::Lf);
    ASSERT_FALSE(text.ok());
    EXPECT_EQ(text.error().path, "a.?");
    // A lone lead byte at the very end is not read past.
    EXPECT_FALSE(writeDocument(str("x\xE5"), LineEnding::Lf).ok());
}

TEST(Writer, RefusesAValueTooLargeOnceItsSharedPartsAreWrittenOut) {
    Value level = str("lol");
    for (int depth = 0; depth < 6; ++depth)
        level = Value::sequence(std::vector<Value>(10, level)); // shared, not copied
    auto text = writeDocument(level, LineEnding::Lf, WriteLimits{100000});
    ASSERT_FALSE(text.ok());
    EXPECT_EQ(text.error().kind, WriteError::Kind::TooLarge);
}

// Random documents of every shape and scalar kind: whatever the writer
// writes reads back as the same value.
class ValueMaker {
public:
    explicit ValueMaker(unsigned seed) : random_(seed) {}

    Value any(int depth) {
        const int roll = pick(depth > 5 ? 6 : 10);
        if (roll < 6)
            return scalar();
        if (roll < 8)
            return sequence(depth);
        return mapping(depth);
    }

    Value mapping(int depth) {
        std::vector<Value::Entry> entries;
        const int count = pick(6);
        for (int i = 0; i < count; ++i)
            entries.emplace_back(pick(8) == 0 ? scalar() : str(text()), any(depth + 1));
        return Value::mapping(std::move(entries));
    }

private:
    int pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random_); }

    std::string text() {
        static const char* const pieces[] = {"a",
                                             "word",
                                             " ",
                                             "  ",
                                             "true",
                                             "null",
                                             "10",
                                             "1.5",
                                             "#",
                                             " #",
                                             ": ",
                                             "- ",
                                             "? ",
                                             "'",
                                             "\"",
                                             "\\",
                                             "{",
                                             "[",
                                             "&",
                                             "*",
                                             "!",
                                             "|",
                                             ">",
                                             "%",
                                             "@",
                                             "---",
                                             "\t",
                                             "\n",
                                             "\r",
                                             "\xC2\x85",
                                             "\xE2\x80\xA8",
                                             "\xEF\xBB\xBF",
                                             "\x01",
                                             "新建文件",
                                             "§7",
                                             "😀",
                                             "{equip.level}",
                                             "0x1F",
                                             "2001-12-14",
                                             "<<",
                                             "=",
                                             "~",
                                             "yes"};
        std::string result;
        const int count = pick(5);
        for (int i = 0; i < count; ++i)
            result += pieces[pick(std::size(pieces))];
        if (pick(10) == 0)
            for (int i = 0; i < 30; ++i)
                result += pick(3) ? "word " : "x";
        return result;
    }

    Value scalar() {
        static const char* const floats[] = {"1.5",          "-0.25",       ".inf", "-.Inf",
                                             ".NaN",         "1",           "1e3",  "1_000.5",
                                             "6.8523015e+5", "190:20:30.15"};
        static const char* const stamps[] = {"2001-12-14", "2001-12-14t21:59:43.10-05:00",
                                             "2001-12-14 21:59:43.10 -5", "2002-12-14"};
        switch (pick(7)) {
        case 0:
            return Value::integer(std::to_string(pick(2000) - 1000));
        case 1:
            return Value::boolean(pick(2) == 0);
        case 2:
            return Value::null();
        case 3:
            return Value::floating(floats[pick(std::size(floats))]);
        case 4:
            return Value::timestamp(stamps[pick(std::size(stamps))]);
        default:
            return str(text());
        }
    }

    Value sequence(int depth) {
        std::vector<Value> items;
        const int count = pick(5);
        for (int i = 0; i < count; ++i)
            items.push_back(any(depth + 1));
        return Value::sequence(std::move(items));
    }

    std::mt19937 random_;
};

TEST(Writer, EveryValueReadsBackAsTheSameValue) {
    for (unsigned seed = 0; seed < 3000; ++seed) {
        ValueMaker maker(seed);
        const Value document = seed % 7 == 0 ? maker.any(0) : maker.mapping(0);
        const std::string text = written(document);
        const auto back = readDocument(text);
        ASSERT_TRUE(back.ok()) << "seed " << seed << ": " << back.error().detail << "\n" << text;
        ASSERT_TRUE(sameContent(back->root(), document)) << "seed " << seed << "\n" << text;
    }
}

} // namespace
} // namespace kestrune::yaml
