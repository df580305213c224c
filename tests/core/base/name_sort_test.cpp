#include "name_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace kestrune {
namespace {

// The radix sort against a comparison sort, on names made to collide: shared
// prefixes, case variants, non-ASCII bytes, prefixes of one another, and
// the characters on either side of A to Z.
TEST(SortNames, AgreesWithTheCatalogueOrder) {
    std::mt19937 random(7);
    const std::vector<std::string> pieces = {"a", "A",  "b",  "B",  "_",        "equip", "Equip",
                                             "1", "10", "新", "剑", "\xC3\xA9", "z",     "Z",
                                             "",  " ",  "~",  "@",  "[",        "`",     "{"};
    for (int round = 0; round < 50; ++round) {
        std::vector<std::string> names;
        const int count = 1 + static_cast<int>(random() % 400);
        for (int i = 0; i < count; ++i) {
            std::string name;
            const int parts = static_cast<int>(random() % 6);
            for (int p = 0; p < parts; ++p)
                name += pieces[random() % pieces.size()];
            names.push_back(name);
        }
        std::vector<std::string> expected = names;
        std::stable_sort(expected.begin(), expected.end(), catalogueOrder);
        sortNames(names);
        ASSERT_EQ(names, expected) << "round " << round;
    }
}

} // namespace
} // namespace kestrune
