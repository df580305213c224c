#include "path_text.h"

#include <gtest/gtest.h>

namespace kestrune {
namespace {

TEST(PathText, RoundTripsNonAsciiNames) {
    const std::string name = "新建装备 😀.yml";
    const auto path = pathFromUtf8(name);
    EXPECT_EQ(displayPath(path), name);
}

} // namespace
} // namespace kestrune
