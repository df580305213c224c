// Faulty documents, each by its smallest text: small on disk and huge once
// written out, refused at the alias that passes the expanded limits; keys
// given twice, found with both places.
#include "hostile_texts.h"
#include "yaml_reader.h"
#include "yaml_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrune::yaml {
namespace {

using Kind = ReadError::Kind;
using kestrune::testing::nestedAliases;
using kestrune::testing::repeat;

ReadLimits expandedLimits(std::size_t values, std::size_t bytes) {
    ReadLimits limits;
    limits.maxExpandedValues = values;
    limits.maxExpandedBytes = bytes;
    return limits;
}

struct ExpandedCase {
    const char* name;
    std::string text;
    ReadLimits limits;
    std::size_t line, column;
    std::string alias; // empty: passed without an alias
};

void PrintTo(const ExpandedCase& c, std::ostream* out) {
    *out << c.name;
}

class PastTheExpandedLimits : public ::testing::TestWithParam<ExpandedCase> {};

TEST_P(PastTheExpandedLimits, AreRefusedWhereTheyPassThem) {
    const ExpandedCase& c = GetParam();
    const auto document = readDocument(c.text, c.limits);
    ASSERT_FALSE(document.ok());
    EXPECT_EQ(document.error().kind, Kind::ExpandsTooFar);
    EXPECT_EQ(document.error().detail, c.alias);
    EXPECT_EQ(document.error().line, c.line);
    EXPECT_EQ(document.error().column, c.column);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PastTheExpandedLimits,
    ::testing::Values(
        // 10.5 KB: a 10 KiB string a million times over, 10 GB written out.
        ExpandedCase{"ten_kib_string_nested_by_aliases", nestedAliases(std::string(10240, 'x'), 6),
                     kContentLimits, 6, 15, "l3"},
        // 200 bytes: ten million values.
        ExpandedCase{"ten_million_values", nestedAliases("x", 7), kContentLimits, 8, 10, "l5"},
        ExpandedCase{"one_alias_past_the_values", "a: &a [x, x]\nb: [*a, *a]\n",
                     expandedLimits(8, 0), 2, 5, "a"},
        ExpandedCase{"one_alias_past_the_bytes", "a: &a xxxxxxxxxx\nb: *a\n",
                     expandedLimits(0, 100), 2, 4, "a"},
        // Merged keys count as the alias that brings them.
        ExpandedCase{"merge", "m: &m {a: 1, b: 2}\nn: {<<: *m}\n", expandedLimits(11, 0), 2, 9,
                     "m"},
        // No alias: short keys nested deep in flow style, each written on a
        // line indented by its depth.
        ExpandedCase{"deep_flow_mappings", repeat("{a: ", 200) + "b" + repeat("}", 200),
                     expandedLimits(0, 20000), 1, 369, ""}),
    [](const ::testing::TestParamInfo<ExpandedCase>& info) {
        return std::string(info.param.name);
    });

// Whatever the reader takes under the expanded limits, the writer writes
// within them, with either line ending: aliases, deep in sequences or in
// mappings, to strings that fold at every space, or that need an escape for
// every character, or both.
TEST(ExpandedLimits, BoundWhatTheWriterWrites) {
    constexpr std::size_t kBytes = 64 << 10;
    const ReadLimits limits = expandedLimits(100000, kBytes);
    const std::pair<std::string, std::string> places[] = {
        {repeat("- ", 60) + "[", "]"}, {repeat("{k: ", 60) + "[", "]" + repeat("}", 60)}};
    const std::string leaves[] = {"x",
                                  repeat("a ", 200),
                                  "\"" + repeat("\\x01", 100) + "\"",
                                  "'" + repeat("'' ", 100) + "'",
                                  "\"" + repeat("\\n ", 100) + "\"",
                                  "\"" + repeat("\\u2028\\u00a0\\ufeff", 30) + "\"",
                                  "\"\\x01" + repeat(" a", 300) + "\"",
                                  "\"" + repeat("\\x01 ", 300) + "\""};
    for (const auto& [open, close] : places) {
        for (const std::string& leaf : leaves) {
            bool refused = false;
            for (int aliases = 1; aliases <= 2000 && !refused; ++aliases) {
                const std::string text = "s: &s " + leaf + "\nl:\n  " + open + "*s" +
                                         repeat(", *s", aliases - 1) + close + "\n";
                const auto document = readDocument(text, limits);
                if (!document.ok()) {
                    ASSERT_EQ(document.error().kind, Kind::ExpandsTooFar)
                        << document.error().detail;
                    refused = true;
                    continue;
                }
                for (const LineEnding ending : {LineEnding::Lf, LineEnding::CrLf}) {
                    const auto written = writeDocument(document->root(), ending);
                    ASSERT_TRUE(written.ok());
                    EXPECT_LE(written->size(), kBytes) << leaf << " x" << aliases;
                }
            }
            EXPECT_TRUE(refused) << leaf;
        }
    }
}

TEST(ExpandedLimits, TheWriterStopsPastItsBytes) {
    Value level = Value::string(std::string(100, 'x'));
    for (int depth = 0; depth < 3; ++depth)
        level = Value::sequence(std::vector<Value>(10, level)); // shared, not copied
    WriteLimits limits;
    limits.maxBytes = 10000;
    const auto text = writeDocument(level, LineEnding::Lf, limits);
    ASSERT_FALSE(text.ok());
    EXPECT_EQ(text.error().kind, WriteError::Kind::TooLarge);
    EXPECT_TRUE(writeDocument(level, LineEnding::Lf).ok());
}

// Keys a mapping gives twice: the later place, and the line of the first.
struct DuplicateCase {
    const char* name;
    std::string text;
    std::vector<DuplicateKey> expected;
};

void PrintTo(const DuplicateCase& c, std::ostream* out) {
    *out << c.name;
}

class DuplicateKeys : public ::testing::TestWithParam<DuplicateCase> {};

TEST_P(DuplicateKeys, AreNamedWithTheFirstPlace) {
    const DuplicateCase& c = GetParam();
    const auto document = readDocument(c.text);
    ASSERT_TRUE(document.ok()) << document.error().detail;
    const auto& found = document->duplicateKeys();
    ASSERT_EQ(found.size(), c.expected.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].key, c.expected[i].key);
        EXPECT_EQ(found[i].line, c.expected[i].line);
        EXPECT_EQ(found[i].column, c.expected[i].column);
        EXPECT_EQ(found[i].firstLine, c.expected[i].firstLine);
        EXPECT_EQ(found[i].firstColumn, c.expected[i].firstColumn);
    }
}

std::string manyKeys(std::size_t count, std::string_view repeated) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += "k" + std::to_string(i) + ": " + std::to_string(i) + "\n";
    return text + std::string(repeated) + ": again\n";
}

INSTANTIATE_TEST_SUITE_P(
    Table, DuplicateKeys,
    ::testing::Values(
        DuplicateCase{"none", "a: 1\nb: 2\n", {}},
        DuplicateCase{"top_level", "a: 1\nb: 2\na: 3\n", {{"a", 3, 1, 1, 1}}},
        DuplicateCase{"three_times_each_names_the_first",
                      "a: 1\na: 2\na: 3\n",
                      {{"a", 2, 1, 1, 1}, {"a", 3, 1, 1, 1}}},
        DuplicateCase{"nested_in_file_order",
                      "x:\n  b: 1\n  b: 2\nx: {c: 1, c: 2}\n",
                      {{"b", 3, 3, 2, 3}, {"x", 4, 1, 1, 1}, {"c", 4, 11, 4, 5}}},
        DuplicateCase{"in_a_sequence", "- {a: 1}\n- {a: 1, a: 2}\n", {{"a", 2, 10, 2, 4}}},
        DuplicateCase{"same_value_by_other_spellings",
                      "yes: 1\ntrue: 2\n~: 3\nnull: 4\n",
                      {{"true", 2, 1, 1, 1}, {"null", 4, 1, 3, 1}}},
        DuplicateCase{"other_kinds_same_text", "1: a\n'1': b\n", {}},
        DuplicateCase{"overriding_a_merged_key", "m: &m {a: 1}\nn: {<<: *m, a: 2}\n", {}},
        DuplicateCase{"twice_beside_a_merged_key",
                      "m: &m {a: 1}\nn: {<<: *m, a: 2, a: 3}\n",
                      {{"a", 2, 19, 2, 13}}},
        DuplicateCase{"past_the_quick_check", manyKeys(70, "k5"), {{"k5", 71, 1, 6, 1}}}),
    [](const ::testing::TestParamInfo<DuplicateCase>& info) {
        return std::string(info.param.name);
    });

} // namespace
} // namespace kestrune::yaml
