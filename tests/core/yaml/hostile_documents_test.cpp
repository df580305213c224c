// Documents made to hurt a reader: each gives a clean failure or a correct load,
// in memory bounded by its text.
#include "hostile_texts.h"
#include "temp_folder.h"
#include "yaml_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

namespace kestrune::yaml {
namespace {

using Kind = ReadError::Kind;
using kestrune::testing::repeat;

std::string aliasBomb() {
    std::string text = "a0: &a0 [lol, lol, lol, lol, lol, lol, lol, lol, lol]\n";
    for (int level = 1; level <= 30; ++level) {
        text += "a" + std::to_string(level) + ": &a" + std::to_string(level) + " [";
        for (int i = 0; i < 9; ++i)
            text += (i ? ", *a" : "*a") + std::to_string(level - 1);
        text += "]\n";
    }
    return text;
}

struct HostileCase {
    const char* name;
    std::function<std::string()> text;
    std::optional<Kind> failure; // nothing: the text reads
    std::function<void(Document)> check = {};
};

void PrintTo(const HostileCase& c, std::ostream* out) {
    *out << c.name;
}

class HostileContent : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileContent, FailsCleanlyOrLoads) {
    const HostileCase& c = GetParam();
    const std::string text = c.text();
    auto document = readDocument(text);
    if (c.failure) {
        ASSERT_FALSE(document.ok());
        EXPECT_EQ(document.error().kind, *c.failure) << document.error().detail;
    } else {
        ASSERT_TRUE(document.ok()) << document.error().detail;
        if (c.check)
            c.check(std::move(document).value());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, HostileContent,
    ::testing::Values(
        HostileCase{"nested_brackets", [] { return repeat("[", 100000); }, Kind::TooDeep},
        HostileCase{"nested_dashes", [] { return repeat("- ", 100000) + "x\n"; }, Kind::TooDeep},
        HostileCase{"nested_flow_mappings", [] { return repeat("{a: ", 100000); }, Kind::TooDeep},
        HostileCase{"alias_bomb", aliasBomb, std::nullopt,
                    [](const Document& d) {
                        // 9^30 strings if copied; a few hundred nodes when shared.
                        EXPECT_LT(d.nodeCount(), 200u);
                    }},
        HostileCase{"invalid_utf8_key", [] { return std::string("na\xFFme: x\n"); }, Kind::NotUtf8},
        HostileCase{"invalid_utf8_value", [] { return std::string("name: \xC3\x28\n"); },
                    Kind::NotUtf8},
        HostileCase{"lone_byte_order_mark", [] { return std::string("\xEF\xBB\xBF"); },
                    std::nullopt,
                    [](const Document& d) { EXPECT_EQ(d.root().kind(), ValueKind::Null); }},
        HostileCase{"nul_byte", [] { return std::string("name: a\0b\n", 10); }, Kind::Syntax},
        HostileCase{"unknown_tag", [] { return std::string("name: !python/object:os.system x\n"); },
                    Kind::UnsupportedTag},
        HostileCase{"unknown_tag_on_mapping", [] { return std::string("a: !!omap {x: 1}\n"); },
                    Kind::UnsupportedTag},
        HostileCase{"sequence_key", [] { return std::string("? - a\n: x\n"); },
                    Kind::UnsupportedKey},
        HostileCase{"mapping_key", [] { return std::string("{{a: 1}: 2}\n"); },
                    Kind::UnsupportedKey},
        HostileCase{"too_many_nodes", [] { return repeat("- a\n", 2'100'000); },
                    Kind::TooManyNodes},
        HostileCase{"mapping_of_100000_keys",
                    [] {
                        std::string text;
                        for (int i = 0; i < 100000; ++i)
                            text += "key" + std::to_string(i) + ": " + std::to_string(i) + "\n";
                        return text;
                    },
                    std::nullopt,
                    [](const Document& d) {
                        EXPECT_EQ(d.root().entryCount(), 100000u);
                        EXPECT_EQ(d.root().find("key99999")->text(), "99999");
                    }},
        HostileCase{"one_key_100000_times", [] { return repeat("k: v\n", 100000); }, std::nullopt,
                    [](const Document& d) { EXPECT_EQ(d.root().entryCount(), 1u); }},
        HostileCase{
            "ten_megabyte_string", [] { return "name: " + std::string(10 << 20, 'x') + "\n"; },
            std::nullopt,
            [](const Document& d) { EXPECT_EQ(d.root().find("name")->text().size(), 10u << 20); }}),
    [](const ::testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

TEST(HostileFiles, A200MegabyteFileIsRefusedUnread) {
    testing::TempFolder folder;
    const auto path = folder.path() / "huge.yml";
    { std::ofstream(path) << "name: x\n"; }
    std::filesystem::resize_file(path, 200u << 20); // sparse: no disk used
    const auto document = readDocumentFile(path);
    ASSERT_FALSE(document.ok());
    EXPECT_EQ(document.error().kind, Kind::TooLarge);
    EXPECT_EQ(document.error().detail, std::to_string(200u << 20));

    const std::string text(33u << 20, '#');
    EXPECT_EQ(readDocument(text).error().kind, Kind::TooLarge);
}

} // namespace
} // namespace kestrune::yaml
