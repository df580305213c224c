#include "name_filter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrune {
namespace {

TEST(NameFilter, FindsTheQueryAnywhereIgnoringTheCaseOfAsciiLettersOnly) {
    const std::vector<std::string> names = {"Iron_Sword", "iron_axe", "剑客的剑", "新建装备",
                                            "ÉPÉE",       "épée",     "sword2",   ""};
    const auto rows = [&](std::string_view query) {
        std::vector<std::uint32_t> found;
        matchingRows(
            names.size(), [&](std::size_t row) -> const std::string& { return names[row]; }, query,
            found);
        return found;
    };
    EXPECT_EQ(rows("SWORD"), (std::vector<std::uint32_t>{0, 6}));
    EXPECT_EQ(rows("iron_"), (std::vector<std::uint32_t>{0, 1}));
    EXPECT_EQ(rows("剑"), (std::vector<std::uint32_t>{2}));
    EXPECT_EQ(rows("新建"), (std::vector<std::uint32_t>{3}));
    EXPECT_EQ(rows("épée"), (std::vector<std::uint32_t>{5})); // as typed beyond ASCII
    EXPECT_EQ(rows("d2"), (std::vector<std::uint32_t>{6}));
    EXPECT_EQ(rows("").size(), names.size());
    EXPECT_TRUE(rows("swords").empty());
}

} // namespace
} // namespace kestrune
