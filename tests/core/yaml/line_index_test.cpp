// Lines and columns of byte offsets, as the findings and the search give them.
#include "yaml_source.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace kestrune::yaml {
namespace {

struct PlaceCase {
    const char* what;
    std::string text;
    std::size_t offset;
    std::pair<std::size_t, std::size_t> place;
};

TEST(LineIndex, CountsLinesAndCharactersAsTheReaderDoes) {
    const std::string bom = "\xEF\xBB\xBF";
    const PlaceCase cases[] = {
        {"the start", "a: 1\n", 0, {1, 1}},
        {"after a byte-order mark, as libyaml counts", bom + "a: 1\n", 3, {1, 1}},
        {"a value after a byte-order mark", bom + "a: 1\n", 6, {1, 4}},
        {"inside the mark", bom + "a: 1\n", 1, {1, 1}},
        {"a later line, in characters", "x: 1\nname: 红宝石\n", 14, {2, 8}},
        {"the start of a line", "x\ny\n", 2, {2, 1}},
        {"past the end", "x\ny", 99, {2, 2}},
        {"an empty text", "", 0, {1, 1}},
    };
    for (const PlaceCase& c : cases) {
        EXPECT_EQ(LineIndex(c.text).lineColumnOf(c.offset), c.place) << c.what;
        const auto source = readSource(c.text);
        ASSERT_TRUE(source.ok()) << c.what;
        EXPECT_EQ(source->lineColumnOf(c.offset), c.place) << c.what;
    }
}

} // namespace
} // namespace kestrune::yaml
