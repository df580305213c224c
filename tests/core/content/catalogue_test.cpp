#include "content_catalogue.h"
#include "name_sort.h"
#include "path_text.h"
#include "temp_folder.h"
#include "user_messages.h"
#include "wine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

namespace kestrune {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A content tree with the editor's start folder beside "Modules".
class Catalogue : public ::testing::Test {
protected:
    void SetUp() override { folder_.makeFolder("start"); }

    void file(std::string_view relative) {
        folder_.write(std::string("Modules/") + std::string(relative), "x: 1\n");
    }
    fs::path start() const { return folder_.path() / "start"; }

    testing::TempFolder folder_;
};

TEST_F(Catalogue, ListsEachFoldersYmlNamesWithTheHeadEntries) {
    for (const char* name :
         {"Equip/Equips/sword.yml", "Equip/Equips/剑.yml", "Equip/Equips/b.txt",
          "Equip/Equips/C.YML", "Equip/Equips/d.yml.yml", "Equip/Templates/新建文件.yml",
          "Equip/Templates/t1.yml", "Occupation/Occupation/knight.yml", "Equip/Entry/Basic/atk.yml",
          "Equip/Entry/Random/fire.yml", "Equip/Gems/ruby.yml"})
        file(name);
    const ContentCatalogue catalogue = buildCatalogue(start());

    EXPECT_EQ(catalogue.contentRoot, folder_.path());
    EXPECT_EQ(catalogue.l1(), folder_.path() / "Modules" / "Equip" / "Equips");
    EXPECT_THAT(catalogue.ll4(), ElementsAre("新建装备", "d.yml", "sword", "剑"));
    // The head entry stays first; a file of that name sorts with the others.
    EXPECT_THAT(catalogue.t4(), ElementsAre("新建文件", "t1", "新建文件"));
    EXPECT_THAT(catalogue.o3(), ElementsAre("knight"));
    EXPECT_THAT(catalogue.b4(), ElementsAre("新建文件", "atk"));
    EXPECT_THAT(catalogue.r3(), ElementsAre("fire"));
    EXPECT_THAT(catalogue.names(ListId::Gems), ElementsAre("新建文件", "ruby"));
    EXPECT_THAT(catalogue.problems, IsEmpty());
}

TEST_F(Catalogue, SortsByNameIgnoringAsciiCaseThenByCodePoint) {
    for (const char* name : {"b.yml", "a.yml", "A2.yml", "a1.yml", "_x.yml", "新.yml", "z.yml"})
        file(std::string("Occupation/Occupation/") + name);
#ifdef _WIN32
    // There "B.yml" would name "b.yml" again: Windows compares names ignoring case.
    EXPECT_THAT(buildCatalogue(start()).o3(), ElementsAre("_x", "a", "a1", "A2", "b", "z", "新"));
#else
    file("Occupation/Occupation/B.yml");
    EXPECT_THAT(buildCatalogue(start()).o3(),
                ElementsAre("_x", "a", "a1", "A2", "B", "b", "z", "新"));
#endif
}

TEST_F(Catalogue, EmptyAndMissingFoldersGiveEmptyListsAndAreReported) {
    folder_.makeFolder("Modules/Equip/Equips");
    const ContentCatalogue catalogue = buildCatalogue(start());

    EXPECT_THAT(catalogue.ll3(), ElementsAre("新建装备"));
    EXPECT_THAT(catalogue.t3(), ElementsAre("新建文件"));
    EXPECT_THAT(catalogue.o3(), IsEmpty());
    EXPECT_THAT(catalogue.b3(), ElementsAre("新建文件"));
    EXPECT_THAT(catalogue.r3(), IsEmpty());

    // Every folder but the (empty, present) equipment folder, in list order,
    // the gem folder last.
    ASSERT_EQ(catalogue.problems.size(), 5u);
    EXPECT_EQ(catalogue.problems[0].folder, folder_.path() / "Modules" / "Equip" / "Templates");
    EXPECT_EQ(catalogue.problems[3].folder,
              folder_.path() / "Modules" / "Equip" / "Entry" / "Random");
    EXPECT_EQ(catalogue.problems[4].list, ListId::Gems);
    for (const CatalogueProblem& problem : catalogue.problems) {
        EXPECT_EQ(problem.kind, CatalogueProblem::Kind::FolderUnreadable);
        EXPECT_FALSE(problem.reason.empty());
    }
    EXPECT_THAT(catalogue.names(ListId::Gems), ElementsAre("新建文件"));
    EXPECT_TRUE(catalogue.folderMissing(ListId::Gems));
    EXPECT_FALSE(catalogue.folderMissing(ListId::Equipment));

    // The start-up notice names the five folders, not the gem folder: the gem
    // editor says itself that its folder is missing.
    const std::string notice = messages::startupNotice(catalogue.problems);
    EXPECT_NE(notice.find("Random"), std::string::npos) << notice;
    EXPECT_EQ(notice.find("Gems"), std::string::npos) << notice;
}

// However many workers list the folders, and whether the caller lists some
// itself, the lists and the problems come out in the folders' order.
TEST_F(Catalogue, IsTheSameWhoeverListsTheFolders) {
    for (int i = 0; i < 40; ++i)
        file("Equip/Equips/e" + std::to_string(i) + ".yml");
    for (const char* name : {"Equip/Templates/t.yml", "Equip/Entry/Basic/b.yml"})
        file(name);
    const auto summary = [](const ContentCatalogue& catalogue) {
        std::vector<std::string> lines;
        for (const NameList& names : catalogue.lists)
            lines.push_back(std::to_string(names.size()) + " " +
                            (names.empty() ? "" : names.back()));
        for (const CatalogueProblem& problem : catalogue.problems)
            lines.push_back(displayPath(problem.folder) + " " +
                            std::to_string(static_cast<int>(problem.list)));
        return lines;
    };
    const auto alone = summary(CatalogueReading(folder_.path(), 0).finish());
    ASSERT_EQ(alone.size(), kListCount + 3); // three folders missing
    EXPECT_EQ(alone[0], "41 e9");
    for (const std::size_t workers : {1u, 2u, 6u, 64u})
        EXPECT_EQ(summary(CatalogueReading(folder_.path(), workers).finish()), alone) << workers;
}

TEST_F(Catalogue, AFileInPlaceOfAFolderIsReported) {
    folder_.write("Modules/Equip/Equips", "not a folder");
    const ContentCatalogue catalogue = buildCatalogue(start());
    EXPECT_THAT(catalogue.ll3(), ElementsAre("新建装备"));
    ASSERT_FALSE(catalogue.problems.empty());
    EXPECT_EQ(catalogue.problems[0].folder, catalogue.l1());
}

TEST_F(Catalogue, EntriesAreNotTestedForBeingFiles) {
    folder_.makeFolder("Modules/Equip/Entry/Random/folder.yml");
    file("Equip/Entry/Random/.yml");
    EXPECT_THAT(buildCatalogue(start()).r3(), ElementsAre("", "folder"));
}

TEST_F(Catalogue, ListsANameOfTheLongestLengthAndManyThousandsOfFiles) {
    const std::string longest = std::string(251, 'x'); // 255 bytes with ".yml"
    file("Equip/Equips/" + longest + ".yml");
    const fs::path classes = folder_.makeFolder("Modules/Occupation/Occupation");
    // Wine looks a new name up by reading the whole folder, which makes a
    // hundred thousand files take half an hour there; Windows keeps an index.
    const std::size_t count = testing::runningUnderWine() ? 2000 : 100000;
    for (std::size_t i = 0; i < count; ++i)
        std::ofstream(classes / ("c" + std::to_string(i) + ".yml"));
    const ContentCatalogue catalogue = buildCatalogue(start());
    EXPECT_THAT(catalogue.ll3(), ElementsAre("新建装备", longest));
    ASSERT_EQ(catalogue.o3().size(), count);
    EXPECT_EQ(catalogue.o3().front(), "c0");
    EXPECT_TRUE(std::is_sorted(catalogue.o3().begin(), catalogue.o3().end(), catalogueOrder));
}

#ifndef _WIN32
TEST_F(Catalogue, ListsBrokenLinksWhoseLoadThenFailsCleanly) {
    fs::create_directories(folder_.path() / "Modules" / "Equip" / "Equips");
    fs::create_symlink(folder_.path() / "nowhere",
                       folder_.path() / "Modules/Equip/Equips/gone.yml");
    EXPECT_THAT(buildCatalogue(start()).ll3(), ElementsAre("新建装备", "gone"));
}

TEST_F(Catalogue, SkipsAndCountsNamesThatAreNotUtf8) {
    file("Equip/Entry/Basic/good.yml");
    const fs::path basic = folder_.path() / "Modules" / "Equip" / "Entry" / "Basic";
    { std::ofstream(basic / fs::path(std::string("bad\xFF.yml"))) << "x"; }
    const ContentCatalogue catalogue = buildCatalogue(start());
    EXPECT_THAT(catalogue.b3(), ElementsAre("新建文件", "good"));
    const auto skipped = std::find_if(
        catalogue.problems.begin(), catalogue.problems.end(),
        [](const CatalogueProblem& p) { return p.kind == CatalogueProblem::Kind::NamesSkipped; });
    ASSERT_NE(skipped, catalogue.problems.end());
    EXPECT_EQ(skipped->skipped, 1u);
    EXPECT_EQ(skipped->folder, basic);
}
#endif

TEST(ContentRoot, IsTheNormalisedParentWithoutATrailingSeparator) {
    const fs::path base = fs::temp_directory_path();
    EXPECT_EQ(contentRootFor(base / "module" / "start"), base / "module");
    EXPECT_EQ(contentRootFor(base / "module" / "start" / ""), base / "module");
    EXPECT_EQ(contentRootFor(base / "module" / "x" / ".." / "start"), base / "module");
}

} // namespace
} // namespace kestrune
