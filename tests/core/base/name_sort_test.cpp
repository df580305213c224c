#include "name_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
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

std::vector<std::string> sortedAsCompared(std::vector<std::string> names) {
    std::stable_sort(names.begin(), names.end(), catalogueOrder);
    return names;
}

std::string number(std::mt19937& random, unsigned below) {
    return std::to_string(random() % below);
}

// Names as modules have them, in folders large enough that many of them tie
// on their first characters, and on the next, and so on.
std::vector<std::string> realisticMix(std::mt19937& random, std::size_t count) {
    const std::vector<std::string> words = {
        "equip_",         "Equip_",         "EQUIP-", "装备青龙", "装备白虎",
        "Sword of Dawn ", "sword of dusk ", "破军·",  "a",        "Z"};
    std::vector<std::string> names;
    for (std::size_t i = 0; i < count; ++i) {
        std::string name = words[random() % words.size()] + number(random, 100000);
        if (random() % 4 == 0)
            name += words[random() % words.size()] + number(random, 10);
        names.push_back(name);
    }
    return names;
}

// Names that share a prefix of `length` bytes (in one case or another),
// then end or go on by pieces that collide: the radix sort's groups at every
// depth, and names ending exactly where a group's key does.
std::vector<std::string> sharedPrefixOf(std::mt19937& random, std::size_t length) {
    const std::string base = "Equipment_Of_The_Long_Name_that_Ends_Late_新剑_0123456789";
    std::string prefix;
    while (prefix.size() < length)
        prefix += base[prefix.size() % base.size()];
    const std::vector<std::string> pieces = {"",        "a",        "A",    "1",    "aaaaaaa",
                                             "AAAAAAA", "aaaaaaaa", "\x7F", "\x80", "\xFF",
                                             "@",       "[",        "`",    "{",    " "};
    std::vector<std::string> names;
    for (int i = 0; i < 200; ++i) {
        std::string name = prefix;
        if (random() % 3 == 0) // the prefix in other cases
            for (char& c : name)
                if (random() % 2 && c >= 'a' && c <= 'z')
                    c = static_cast<char>(c - 'a' + 'A');
        const int parts = static_cast<int>(random() % 4);
        for (int p = 0; p < parts; ++p)
            name += pieces[random() % pieces.size()];
        names.push_back(name);
    }
    return names;
}

// Adversarial lists: every case variant of one word (all equal ignoring
// case), each name a prefix of the next, and both at once.
std::vector<std::string> caseVariants(std::string_view word) {
    std::vector<std::string> names;
    for (unsigned mask = 0; mask < (1u << word.size()); ++mask) {
        std::string name(word);
        for (std::size_t i = 0; i < name.size(); ++i)
            if (mask & (1u << i))
                name[i] = static_cast<char>(name[i] - 'a' + 'A');
        names.push_back(name);
    }
    return names;
}

TEST(SortNames, AgreesWithTheCatalogueOrderOnLargeFolders) {
    std::mt19937 random(15);
    std::vector<std::vector<std::string>> lists;
    for (const std::size_t count : {40, 1000, 20000})
        lists.push_back(realisticMix(random, count));
    std::vector<std::string> everyLength;
    for (std::size_t length = 0; length <= 64; ++length) {
        lists.push_back(sharedPrefixOf(random, length));
        everyLength.insert(everyLength.end(), lists.back().begin(), lists.back().end());
    }
    lists.push_back(everyLength);
    lists.push_back(caseVariants("abcdefghijk"));
    std::vector<std::string> chain;
    for (std::size_t length = 1; length <= 120; ++length)
        chain.push_back(std::string(length, length % 2 ? 'a' : 'A') + "x");
    for (std::size_t length = 1; length <= 120; ++length)
        chain.push_back(std::string(length, 'a'));
    lists.push_back(chain);
    std::vector<std::string> variantsAtDepth = caseVariants("abcdefgh");
    for (std::string& name : variantsAtDepth)
        name = "shared_prefix_" + name + (name[0] == 'a' ? "" : "z");
    lists.push_back(variantsAtDepth);

    for (std::size_t i = 0; i < lists.size(); ++i) {
        std::vector<std::string> shuffled = lists[i];
        std::shuffle(shuffled.begin(), shuffled.end(), random);
        const std::vector<std::string> expected = sortedAsCompared(shuffled);
        for (const unsigned threads : {1u, 4u}) { // a long list is shared out on 4
            std::vector<std::string> names = shuffled;
            sortNames(names, 0, threads);
            ASSERT_EQ(names, expected) << "list " << i << " on " << threads << " threads";
        }
    }
}

TEST(SortNames, LeavesTheNamesBeforeFromInPlace) {
    std::mt19937 random(3);
    for (const std::size_t count : {500, 20000}) {
        std::vector<std::string> names = realisticMix(random, count);
        names.insert(names.begin(), {"新建文件", "zzz"});
        std::vector<std::string> expected = names;
        std::stable_sort(expected.begin() + 2, expected.end(), catalogueOrder);
        sortNames(names, 2, 4);
        EXPECT_EQ(names, expected) << count << " names";
    }
}

} // namespace
} // namespace kestrune
