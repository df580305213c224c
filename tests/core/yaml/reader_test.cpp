#include "temp_folder.h"
#include "yaml_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrune::yaml {
namespace {

using Kind = ReadError::Kind;

const Value& valueOf(const Document& document, std::string_view key) {
    const Value* value = document.root().find(key);
    if (value == nullptr)
        throw std::runtime_error("no key " + std::string(key));
    return *value;
}

Document mustRead(std::string_view text) {
    auto document = readDocument(text);
    if (!document)
        throw std::runtime_error("read failed: " + document.error().detail);
    return std::move(document).value();
}

// "k: <value>" read back: the kind and text of the value.
struct KindCase {
    const char* value;
    ValueKind kind;
    const char* text;
};

class ScalarKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(ScalarKinds, CarryTheirYaml11Kind) {
    const auto& [value, kind, text] = GetParam();
    const Document document = mustRead(std::string("k: ") + value + "\n");
    const Value& node = valueOf(document, "k");
    EXPECT_EQ(kindName(node.kind()), kindName(kind));
    EXPECT_EQ(node.text(), text);
}

INSTANTIATE_TEST_SUITE_P(
    Spellings, ScalarKinds,
    ::testing::Values(
        KindCase{"abc", ValueKind::String, "abc"}, KindCase{"'true'", ValueKind::String, "true"},
        KindCase{"\"10\"", ValueKind::String, "10"}, KindCase{"true", ValueKind::Boolean, "true"},
        KindCase{"TRUE", ValueKind::Boolean, "true"}, KindCase{"No", ValueKind::Boolean, "false"},
        KindCase{"off", ValueKind::Boolean, "false"}, KindCase{"y", ValueKind::String, "y"},
        KindCase{"10", ValueKind::Integer, "10"}, KindCase{"0x1F", ValueKind::Integer, "31"},
        KindCase{"1:30", ValueKind::Integer, "90"}, KindCase{"1.5", ValueKind::Float, "1.5"},
        KindCase{".inf", ValueKind::Float, ".inf"}, KindCase{"1e3", ValueKind::String, "1e3"},
        KindCase{"-.5", ValueKind::String, "-.5"}, KindCase{"~", ValueKind::Null, ""},
        KindCase{"", ValueKind::Null, ""}, KindCase{"Null", ValueKind::Null, ""},
        KindCase{"2001-12-14", ValueKind::Timestamp, "2001-12-14"},
        KindCase{"2001-12-14 21:59:43.10 -5", ValueKind::Timestamp, "2001-12-14 21:59:43.10 -5"},
        KindCase{"!!str 12", ValueKind::String, "12"},
        KindCase{"!!int '0x10'", ValueKind::Integer, "16"},
        KindCase{"!!bool 'yes'", ValueKind::Boolean, "true"},
        KindCase{"!!float 1", ValueKind::Float, "1"}, KindCase{"!!null x", ValueKind::Null, ""},
        KindCase{"! 12", ValueKind::String, "12"},
        KindCase{"!<tag:yaml.org,2002:str> true", ValueKind::String, "true"},
        KindCase{"a\n  b\n\n  c", ValueKind::String, "a b\nc"},
        KindCase{"|\n  line 1\n  line 2\n", ValueKind::String, "line 1\nline 2\n"},
        KindCase{"'新建 文件'", ValueKind::String, "新建 文件"}));

TEST(Reader, KeepsDocumentOrderAndTheLastValueOfARepeatedKey) {
    // Small and large mappings are looked through for repeats in different ways.
    for (const std::size_t others : {0u, 20u, 100u}) {
        SCOPED_TRACE(others);
        std::string text = "b: 1\na: 2\n";
        for (std::size_t i = 0; i < others; ++i)
            text += "k" + std::to_string(others - i) + ": x\n";
        const Document document = mustRead(text + "b: 3\n");
        const Value& root = document.root();
        ASSERT_EQ(root.entryCount(), 2u + others);
        EXPECT_EQ(root.key(0).text(), "b");
        EXPECT_EQ(root.value(0).text(), "3");
        EXPECT_EQ(root.key(1).text(), "a");
        EXPECT_EQ(document.duplicateKeys().size(), 1u);
    }
}

TEST(Reader, KeysOfDifferentKindsAreDifferentKeys) {
    const Document document = mustRead("1: int\n'1': str\n");
    EXPECT_EQ(document.root().entryCount(), 2u);
    EXPECT_EQ(valueOf(document, "1").text(), "str");
}

TEST(Reader, MergeKeysMergeMappingsUnderTheHoldersOwnKeys) {
    const Document document = mustRead("base: &base {a: 1, b: 2}\n"
                                       "other: &other {b: 20, c: 30}\n"
                                       "one:\n  <<: *base\n  b: own\n"
                                       "many:\n  <<: [*base, *other]\n  d: 4\n"
                                       "'<<': quoted\n"
                                       "=: value key\n");
    const Value& one = valueOf(document, "one");
    ASSERT_EQ(one.entryCount(), 2u);
    EXPECT_EQ(one.key(0).text(), "a");
    EXPECT_EQ(one.find("b")->text(), "own");

    // Of several merged mappings the earlier wins; merged keys come first.
    const Value& many = valueOf(document, "many");
    ASSERT_EQ(many.entryCount(), 4u);
    EXPECT_EQ(many.find("b")->text(), "2");
    EXPECT_EQ(many.find("c")->text(), "30");
    EXPECT_EQ(many.key(3).text(), "d");

    EXPECT_EQ(valueOf(document, "<<").text(), "quoted");
    EXPECT_EQ(valueOf(document, "=").text(), "value key");
}

TEST(Reader, AliasesShareTheAnchoredNode) {
    const Document document = mustRead("a: &x [1, 2]\nb: *x\nc: &x 3\nd: *x\n");
    EXPECT_TRUE(valueOf(document, "a").sharesWith(valueOf(document, "b")));
    EXPECT_EQ(valueOf(document, "d").text(), "3"); // the latest anchor of a name
}

TEST(Reader, SkipsALeadingByteOrderMarkAndReadsCrLf) {
    const Document document = mustRead("\xEF\xBB\xBFname: 剑\r\nlist:\r\n- a\r\n");
    EXPECT_EQ(valueOf(document, "name").text(), "剑");
    EXPECT_EQ(valueOf(document, "list").items().size(), 1u);
}

TEST(Reader, ATextWithoutDocumentIsANullDocument) {
    for (const char* text : {"", "# only a comment\n", "\xEF\xBB\xBF", "---\n"}) {
        const Document document = mustRead(text);
        EXPECT_EQ(document.root().kind(), ValueKind::Null) << text;
    }
}

struct FailureCase {
    const char* name;
    std::string text;
    Kind kind;
    std::size_t line;
    std::size_t column;
};

void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

class ReadFailures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ReadFailures, AreCleanErrorsWithAPosition) {
    const FailureCase& c = GetParam();
    const auto document = readDocument(c.text);
    ASSERT_FALSE(document.ok());
    EXPECT_EQ(static_cast<int>(document.error().kind), static_cast<int>(c.kind))
        << document.error().detail;
    EXPECT_EQ(document.error().line, c.line);
    EXPECT_EQ(document.error().column, c.column);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReadFailures,
    ::testing::Values(
        FailureCase{"invalid_utf8", "a: ok\nb: caf\xC3(\n", Kind::NotUtf8, 2, 7},
        FailureCase{"overlong_utf8", "a: \xC0\xAF\n", Kind::NotUtf8, 1, 4},
        FailureCase{"surrogate", "a: \xED\xA0\x80\n", Kind::NotUtf8, 1, 4},
        // Bytes that are not UTF-8 say so before any other fault of the text.
        FailureCase{"utf8_after_a_bad_date", "a: 2001-13-45\nb: caf\xC3(\n", Kind::NotUtf8, 2, 7},
        FailureCase{"utf8_after_bad_syntax", "a: [\nb: 'x\n\xFF\n", Kind::NotUtf8, 3, 1},
        FailureCase{"utf16",
                    std::string("\xFF\xFE"
                                "a\0:\0 \0b\0",
                                10),
                    Kind::NotUtf8, 1, 1},
        FailureCase{"nul_byte", std::string("a: b\0c\n", 7), Kind::Syntax, 1, 5},
        FailureCase{"bad_indentation", "a: 1\n b: 2\n", Kind::Syntax, 2, 3},
        FailureCase{"unclosed_quote", "a: 'open\n", Kind::Syntax, 2, 1},
        FailureCase{"two_documents", "a: 1\n---\nb: 2\n", Kind::SeveralDocuments, 2, 1},
        FailureCase{"bad_hex", "a: 0x_\n", Kind::BadScalar, 1, 4},
        FailureCase{"bad_date", "a: 2001-13-45\n", Kind::BadScalar, 1, 4},
        FailureCase{"merge_as_value", "a: <<\n", Kind::BadScalar, 1, 4},
        FailureCase{"value_key_as_value", "a: =\n", Kind::BadScalar, 1, 4},
        FailureCase{"merge_of_scalar", "a:\n  <<: 1\n", Kind::BadMerge, 2, 7},
        FailureCase{"unknown_tag", "a: !color red\n", Kind::UnsupportedTag, 1, 4},
        FailureCase{"set_tag", "a: !!set {x}\n", Kind::UnsupportedTag, 1, 4},
        FailureCase{"sequence_key", "? [1]\n: 2\n", Kind::UnsupportedKey, 1, 3},
        FailureCase{"mapping_key_by_alias", "a: &m {x: 1}\n*m : 2\n", Kind::UnsupportedKey, 2, 1},
        FailureCase{"undefined_alias", "a: *nowhere\n", Kind::UndefinedAlias, 1, 4},
        FailureCase{"recursive_alias", "a: &x [1, *x]\n", Kind::RecursiveAlias, 1, 11},
        FailureCase{"too_deep", std::string(501, '[') + std::string(501, ']'), Kind::TooDeep, 1,
                    501}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST(Reader, DepthCountsThroughAliases) {
    // Each anchor nests the previous one, 300 levels at a time.
    const std::string level300 = std::string(300, '[') + "x" + std::string(300, ']');
    const std::string text =
        "a: &a " + level300 + "\nb: " + std::string(300, '[') + "*a" + std::string(300, ']') + "\n";
    const auto document = readDocument(text);
    ASSERT_FALSE(document.ok());
    EXPECT_EQ(document.error().kind, Kind::TooDeep);
}

TEST(Reader, AliasBombsCostNoMoreThanTheirText) {
    // Ten levels of ten aliases each: 10^10 strings if the aliases were copied.
    std::string text = "l0: &l0 [lol, lol, lol, lol, lol, lol, lol, lol, lol, lol]\n";
    for (int level = 1; level <= 10; ++level) {
        const std::string previous = "*l" + std::to_string(level - 1);
        text += "l" + std::to_string(level) + ": &l" + std::to_string(level) + " [";
        for (int i = 0; i < 10; ++i)
            text += (i ? ", " : "") + previous;
        text += "]\n";
    }
    const auto document = readDocument(text);
    ASSERT_TRUE(document.ok()) << document.error().detail;
    EXPECT_EQ(valueOf(document.value(), "l10").items().size(), 10u);
    EXPECT_LT(document->nodeCount(), 50u); // 10 strings, 11 sequences, keys and the root
}

TEST(Reader, MergeBombsHitTheNodeLimit) {
    // Each mapping merges the previous one twice over under new keys: the
    // merged keys double at every level.
    std::string text = "m0: &m0 {k0: 0}\n";
    for (int level = 1; level <= 40; ++level) {
        const std::string previous = "*m" + std::to_string(level - 1);
        text += "m" + std::to_string(level) + ": &m" + std::to_string(level) + " {<<: [" +
                previous + "], k" + std::to_string(level) + ": 0}\n";
    }
    ReadLimits limits;
    limits.maxNodes = 500;
    const auto document = readDocument(text, limits);
    ASSERT_FALSE(document.ok());
    EXPECT_EQ(document.error().kind, Kind::TooManyNodes);
}

TEST(Reader, FilesLargerThanTheLimitAreRefusedUnread) {
    testing::TempFolder folder;
    const auto path = folder.write("big.yml", std::string(2048, '#'));
    ReadLimits limits;
    limits.maxBytes = 1024;
    const auto document = readDocumentFile(path, limits);
    ASSERT_FALSE(document.ok());
    EXPECT_EQ(document.error().kind, Kind::TooLarge);
    EXPECT_EQ(document.error().detail, "2048");
}

TEST(Reader, AFileThatCannotBeOpenedGivesTheSystemsReason) {
    testing::TempFolder folder;
    const auto missing = readDocumentFile(folder.path() / "missing.yml");
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().kind, Kind::CannotOpen);
    EXPECT_FALSE(missing.error().detail.empty());

    folder.makeFolder("folder.yml");
    const auto aFolder = readDocumentFile(folder.path() / "folder.yml");
    ASSERT_FALSE(aFolder.ok());
    EXPECT_EQ(aFolder.error().kind, Kind::CannotOpen);
}

} // namespace
} // namespace kestrune::yaml
