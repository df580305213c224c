#include "utf8.h"

#include <gtest/gtest.h>

namespace kestrune {
namespace {

TEST(Utf8, FindsTheFirstMalformedSequence) {
    EXPECT_TRUE(utf8::isValid("ascii 新建 😀 §"));
    EXPECT_EQ(utf8::firstInvalidByte("abcdefghij\xFF"), 10u);  // after a long ASCII run
    EXPECT_EQ(utf8::firstInvalidByte("a\xC3"), 1u);            // truncated
    EXPECT_EQ(utf8::firstInvalidByte("\xE0\x80\x80"), 0u);     // overlong
    EXPECT_EQ(utf8::firstInvalidByte("\xED\xBF\xBF"), 0u);     // surrogate
    EXPECT_EQ(utf8::firstInvalidByte("\xF4\x90\x80\x80"), 0u); // past U+10FFFF
    EXPECT_EQ(utf8::firstInvalidByte("\x80"), 0u);             // stray continuation
}

TEST(Utf8, CountsCodePointsAndPositions) {
    EXPECT_EQ(utf8::codePointCount("剑😀a"), 3u);
    const auto at = utf8::positionOf("ab\n剑剑x", std::string_view("ab\n剑剑x").find('x'));
    EXPECT_EQ(at.line, 2u);
    EXPECT_EQ(at.column, 3u);
}

TEST(Utf8, TrimsUnicodeWhiteSpaceOnly) {
    EXPECT_EQ(utf8::trimWhiteSpace(" \t\xE3\x80\x80"
                                   "剑 x\xC2\xA0\n"),
              "剑 x");
    EXPECT_EQ(utf8::trimWhiteSpace("   "), "");
}

} // namespace
} // namespace kestrune
