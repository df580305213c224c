#include "yaml11_resolver.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrune::yaml {
namespace {

std::string typeName(ScalarType type) {
    switch (type) {
    case ScalarType::String:
        return "str";
    case ScalarType::Boolean:
        return "bool";
    case ScalarType::Integer:
        return "int";
    case ScalarType::Float:
        return "float";
    case ScalarType::Null:
        return "null";
    case ScalarType::Timestamp:
        return "timestamp";
    case ScalarType::Merge:
        return "merge";
    case ScalarType::Value:
        return "value";
    }
    return "?";
}

struct OracleRow {
    std::string_view plain;
    std::string_view type; // PyYAML's type, or "error" when it resolves but cannot be built
    std::string_view value;
};

#define S(literal) std::string_view(literal, sizeof(literal) - 1)
const OracleRow kOracle[] = {
#include "resolver_oracle.inc"
};
#undef S

// The resolver against PyYAML on a few thousand spellings: the curated YAML
// 1.1 cases and random strings over the characters that matter.
TEST(Resolver, AgreesWithPyYamlOnTypeAndValue) {
    int checked = 0;
    for (const OracleRow& row : kOracle) {
        SCOPED_TRACE("plain scalar: \"" + std::string(row.plain) + "\"");
        const ScalarType type = resolvePlain(row.plain);
        const auto built = buildScalar(type, row.plain);
        if (row.type == "error") {
            EXPECT_FALSE(built.ok()) << "resolved as " << typeName(type);
        } else {
            EXPECT_EQ(typeName(type), row.type);
            if (type != ScalarType::Merge && type != ScalarType::Value) {
                ASSERT_TRUE(built.ok()) << built.error();
                EXPECT_EQ(built.value(), row.value);
                // The reader's shortcut gives the same text, or none.
                if (const auto canonical = plainCanonicalText(type, row.plain)) {
                    EXPECT_EQ(*canonical, row.value);
                }
            }
        }
        ++checked;
    }
    EXPECT_GT(checked, 3000);
}

struct IntegerCase {
    const char* plain;
    const char* decimal;
};

class IntegerText : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerText, IsTheExactDecimalValue) {
    const auto& [plain, decimal] = GetParam();
    ASSERT_EQ(resolvePlain(plain), ScalarType::Integer);
    const auto built = buildScalar(ScalarType::Integer, plain);
    ASSERT_TRUE(built.ok()) << built.error();
    EXPECT_EQ(built.value(), decimal);
}

INSTANTIATE_TEST_SUITE_P(
    Spellings, IntegerText,
    ::testing::Values(
        IntegerCase{"0x1F", "31"}, IntegerCase{"1_000", "1000"}, IntegerCase{"1:30", "90"},
        IntegerCase{"-1:30", "-90"}, IntegerCase{"190:20:30", "685230"}, IntegerCase{"017", "15"},
        IntegerCase{"-0", "0"}, IntegerCase{"-0x0", "0"}, IntegerCase{"+12", "12"},
        IntegerCase{"0b1010", "10"}, IntegerCase{"-0b1_0", "-2"}, IntegerCase{"0_", "0"},
        IntegerCase{"123456789012345678901234567890", "123456789012345678901234567890"},
        IntegerCase{"0xFFFFFFFFFFFFFFFFFFFFFFFF", "79228162514264337593543950335"},
        IntegerCase{"-0b11111111111111111111111111111111111111111111111111111111111111111",
                    "-36893488147419103231"},
        IntegerCase{"0777777777777777777777", "9223372036854775807"},
        IntegerCase{"99999999999999999999:59", "5999999999999999999999"}));

TEST(Resolver, RefusesToConvertHugeNonDecimalIntegers) {
    const std::string hex = "0x" + std::string(kMaxConvertedIntegerDigits + 1, 'f');
    EXPECT_EQ(resolvePlain(hex), ScalarType::Integer);
    EXPECT_FALSE(buildScalar(ScalarType::Integer, hex).ok());

    const std::string decimal = "1" + std::string(100000, '0');
    const auto built = buildScalar(ScalarType::Integer, decimal);
    ASSERT_TRUE(built.ok());
    EXPECT_EQ(built.value(), decimal);
}

TEST(Resolver, ExplicitTypesAcceptTheirOwnSpellingsOnly) {
    EXPECT_EQ(buildScalar(ScalarType::Boolean, "yEs").value(), "true");
    EXPECT_FALSE(buildScalar(ScalarType::Boolean, "y").ok());
    EXPECT_EQ(buildScalar(ScalarType::Integer, "12").value(), "12");
    EXPECT_FALSE(buildScalar(ScalarType::Integer, "twelve").ok());
    EXPECT_FALSE(buildScalar(ScalarType::Integer, "").ok());
    EXPECT_EQ(buildScalar(ScalarType::Float, "1e10").value(), "1e10");
    EXPECT_EQ(buildScalar(ScalarType::Float, ".iNf").value(), ".iNf");
    EXPECT_FALSE(buildScalar(ScalarType::Float, "abc").ok());
    EXPECT_EQ(buildScalar(ScalarType::Null, "anything").value(), "");
    EXPECT_FALSE(buildScalar(ScalarType::Timestamp, "2001-02-30").ok());
    EXPECT_FALSE(buildScalar(ScalarType::Merge, "<<").ok());
    EXPECT_FALSE(buildScalar(ScalarType::Value, "=").ok());
}

} // namespace
} // namespace kestrune::yaml
