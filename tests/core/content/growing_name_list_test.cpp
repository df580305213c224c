// A panel's list as its folder changes on disk: what a new listing adds and
// removes, and the list row by row afterwards.
#include "content_catalogue.h"
#include "growing_name_list.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

namespace kestrune {
namespace {

std::vector<std::string> rowsOf(const GrowingNameList& list) {
    std::vector<std::string> rows;
    for (std::size_t i = 0; i < list.size(); ++i)
        rows.push_back(list.at(i));
    return rows;
}

struct ListingCase {
    const char* name;
    NameList atStart;
    std::vector<std::string> saved; // added by the panel's saves since
    NameList listing;               // the folder listed again
    std::vector<std::string> removed;
    std::vector<std::string> added;
};

void PrintTo(const ListingCase& c, std::ostream* out) {
    *out << c.name;
}

class Listings : public ::testing::TestWithParam<ListingCase> {};

TEST_P(Listings, ChangeTheListToTheNewListingInCatalogueOrder) {
    const ListingCase& c = GetParam();
    const NameList atStart = c.atStart;
    GrowingNameList list(atStart, kNewFile);
    for (const std::string& name : c.saved)
        list.add(name);

    const ListingChange change = list.changeTo(c.listing);
    EXPECT_EQ(change.removed, c.removed);
    EXPECT_EQ(change.added, c.added);
    EXPECT_EQ(change.empty(), c.removed.empty() && c.added.empty());

    // Applied name by name, as the boxes are told of it, the list is the
    // listing with the head entry first.
    const std::vector<std::string> expected = rowsOf(GrowingNameList(c.listing, kNewFile));
    GrowingNameList stepped = list;
    for (const std::string& name : change.removed) {
        ASSERT_TRUE(stepped.rowOf(name)) << name;
        EXPECT_EQ(stepped.at(*stepped.rowOf(name)), name);
        stepped.remove(name);
    }
    for (const std::string& name : change.added) {
        const std::size_t row = stepped.rowFor(name);
        stepped.insert(name);
        EXPECT_EQ(stepped.at(row), name);
    }
    EXPECT_EQ(rowsOf(stepped), expected);
    EXPECT_TRUE(stepped.changeTo(c.listing).empty());

    list.rebase(c.listing);
    EXPECT_EQ(rowsOf(list), expected);
    EXPECT_EQ(list.at(0), kNewFile);
    EXPECT_EQ(atStart, c.atStart); // the catalogue's list stays as it was read
    // A name saved after the listing joins it in order.
    list.add("m");
    EXPECT_TRUE(list.contains("m"));
    EXPECT_FALSE(list.changeTo(c.listing).empty());
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, Listings,
    ::testing::Values(
        ListingCase{"unchanged", {"新建文件", "a", "c"}, {}, {"新建文件", "a", "c"}, {}, {}},
        ListingCase{"added", {"新建文件", "a", "c"}, {}, {"新建文件", "a", "B", "c", "d"}, {}, {"B", "d"}},
        ListingCase{"removed", {"新建文件", "a", "b", "c"}, {}, {"新建文件", "b"}, {"a", "c"}, {}},
        ListingCase{"renamed", {"新建文件", "a", "c"}, {}, {"新建文件", "c", "z"}, {"a"}, {"z"}},
        ListingCase{"saved_names_are_on_disk", {"新建文件", "c"}, {"a", "d"}, {"新建文件", "a", "c", "d"}, {}, {}},
        ListingCase{"saved_name_removed_on_disk", {"新建文件", "c"}, {"a", "d"}, {"新建文件", "c", "d"}, {"a"}, {}},
        ListingCase{"folder_gone", {"新建文件", "a"}, {"b"}, {"新建文件"}, {"a", "b"}, {}},
        ListingCase{"a_file_named_like_the_head", {"新建文件", "a"}, {}, {"新建文件", "a", "新建文件"}, {}, {"新建文件"}},
        ListingCase{"no_head_of_its_own", {"b", "d"}, {"c"}, {"a", "d"}, {"b", "c"}, {"a"}}),
    [](const ::testing::TestParamInfo<ListingCase>& info) { return std::string(info.param.name); });
// clang-format on

TEST(WatchPoint, IsTheFolderOrWhereAMissingOneWillBeCreated) {
    testing::TempFolder folder;
    const auto modules = folder.makeFolder("Modules/Equip");
    EXPECT_EQ(watchPointFor(modules), modules);
    EXPECT_EQ(watchPointFor(modules / "Gems" / "deeper"), modules);
    // A file where the folder should be is not a folder to watch.
    folder.write("Modules/Equip/Templates", "x");
    EXPECT_EQ(watchPointFor(modules / "Templates"), modules);

    // Listed again once it exists, the folder gives its files.
    const auto gems = folder.makeFolder("Modules/Equip/Gems");
    folder.write("Modules/Equip/Gems/ruby.yml", "name: ruby\n");
    EXPECT_EQ(watchPointFor(gems), gems);
    std::vector<CatalogueProblem> problems;
    const NameList listing = listYmlNames(gems, problems, kNewFile);
    const NameList none;
    GrowingNameList list(none, kNewFile);
    EXPECT_EQ(list.changeTo(listing).added, std::vector<std::string>{"ruby"});
}

} // namespace
} // namespace kestrune
