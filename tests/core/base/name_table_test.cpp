// Finding a name's row by hash, against finding it from the start.
#include "name_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace kestrune {
namespace {

std::optional<std::size_t> searched(const std::vector<std::string>& names, std::size_t first,
                                    const std::string& name) {
    const auto found =
        std::find(names.begin() + static_cast<std::ptrdiff_t>(first), names.end(), name);
    return found != names.end() ? std::optional(static_cast<std::size_t>(found - names.begin()))
                                : std::nullopt;
}

TEST(NameTable, FindsWhatASearchFromTheStartFinds) {
    std::mt19937 random(7);
    std::vector<std::string> names = {"新建文件", "a", "", "A", "sword", "a", "装备青龙945"};
    for (int i = 0; i < 2000; ++i) // enough to fill many slots and collide
        names.push_back("equip_" + std::to_string(random() % 1500));
    std::vector<std::string> asked = names;
    asked.insert(asked.end(), {"missing", "Sword", "equip_", "装备青龙94"});
    for (const std::size_t first : {0u, 1u, 2u}) {
        const NameTable table(names, first);
        for (const std::string& name : asked)
            EXPECT_EQ(table.find(name), searched(names, first, name)) << first << " " << name;
    }
}

TEST(NameTable, AnEmptyOrDefaultTableFindsNothing) {
    const std::vector<std::string> none;
    EXPECT_FALSE(NameTable(none, 0).contains(""));
    EXPECT_FALSE(NameTable().contains("a"));
    const std::vector<std::string> headOnly = {"新建文件"};
    EXPECT_FALSE(NameTable(headOnly, 1).contains("新建文件"));
}

} // namespace
} // namespace kestrune
