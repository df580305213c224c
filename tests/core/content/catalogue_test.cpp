#include "content_catalogue.h"
#include "equipment_kind.h"
#include "module_check.h"
#include "name_sort.h"
#include "panel_words.h"
#include "path_text.h"
#include "record_in_order.h"
#include "temp_folder.h"
#include "utf8.h"
#include "wine.h"
#include "yaml_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <random>

#ifndef _WIN32
#include <sys/stat.h>
#endif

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
    EXPECT_EQ(catalogue.folder(ListId::Equipment), folder_.path() / "Modules" / "Equip" / "Equips");
    EXPECT_THAT(catalogue.names(ListId::Equipment),
                ElementsAre("新建装备", "d.yml", "sword", "剑"));
    // The head entry stays first; a file of that name sorts with the others.
    EXPECT_THAT(catalogue.names(ListId::Templates), ElementsAre("新建文件", "t1", "新建文件"));
    EXPECT_THAT(catalogue.names(ListId::Classes), ElementsAre("knight"));
    EXPECT_THAT(catalogue.names(ListId::BasicEntries), ElementsAre("新建文件", "atk"));
    EXPECT_THAT(catalogue.names(ListId::RandomEntries), ElementsAre("fire"));
    EXPECT_THAT(catalogue.names(ListId::Gems), ElementsAre("新建文件", "ruby"));
    EXPECT_THAT(catalogue.problems, IsEmpty());
}

TEST_F(Catalogue, SortsByNameIgnoringAsciiCaseThenByCodePoint) {
    for (const char* name : {"b.yml", "a.yml", "A2.yml", "a1.yml", "_x.yml", "新.yml", "z.yml"})
        file(std::string("Occupation/Occupation/") + name);
#ifdef _WIN32
    // There "B.yml" would name "b.yml" again: Windows compares names ignoring case.
    EXPECT_THAT(buildCatalogue(start()).names(ListId::Classes),
                ElementsAre("_x", "a", "a1", "A2", "b", "z", "新"));
#else
    file("Occupation/Occupation/B.yml");
    EXPECT_THAT(buildCatalogue(start()).names(ListId::Classes),
                ElementsAre("_x", "a", "a1", "A2", "B", "b", "z", "新"));
#endif
}

TEST_F(Catalogue, EmptyAndMissingFoldersGiveEmptyListsAndAreReported) {
    folder_.makeFolder("Modules/Equip/Equips");
    const ContentCatalogue catalogue = buildCatalogue(start());

    EXPECT_THAT(catalogue.names(ListId::Equipment), ElementsAre("新建装备"));
    EXPECT_THAT(catalogue.names(ListId::Templates), ElementsAre("新建文件"));
    EXPECT_THAT(catalogue.names(ListId::Classes), IsEmpty());
    EXPECT_THAT(catalogue.names(ListId::BasicEntries), ElementsAre("新建文件"));
    EXPECT_THAT(catalogue.names(ListId::RandomEntries), IsEmpty());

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

// A reading that leaves its lists for later holds the same names, found by
// rowOf() meanwhile, and sortPendingLists() makes them the sorted reading's.
TEST_F(Catalogue, ListsLeftUnsortedAreSortedLaterToTheSame) {
    for (const char* name : {"zeta", "Alpha", "beta", "新建装备", "10", "9"})
        file("Equip/Equips/" + std::string(name) + ".yml");
    file("Equip/Gems/b.yml");
    file("Equip/Gems/A.yml");
    const ContentCatalogue sorted = CatalogueReading(folder_.path(), 2).finish();
    ContentCatalogue later = CatalogueReading(folder_.path(), 2, NameOrder::Later).finish();
    EXPECT_EQ(later.names(ListId::Equipment).front(), "新建装备"); // the head entry stays first
    for (const std::string& name : sorted.names(ListId::Equipment))
        EXPECT_TRUE(later.contains(ListId::Equipment, name)) << name;
    EXPECT_FALSE(later.contains(ListId::Equipment, "gamma"));
    sortPendingLists(later);
    EXPECT_EQ(later.lists, sorted.lists);
    EXPECT_EQ(later.sortedFrom, sorted.sortedFrom);
    EXPECT_EQ(later.rowOf(ListId::Equipment, "新建装备"), 0u);
    EXPECT_EQ(later.rowOf(ListId::Gems, "b"), sorted.rowOf(ListId::Gems, "b"));
}

TEST_F(Catalogue, AFileInPlaceOfAFolderIsReported) {
    folder_.write("Modules/Equip/Equips", "not a folder");
    const ContentCatalogue catalogue = buildCatalogue(start());
    EXPECT_THAT(catalogue.names(ListId::Equipment), ElementsAre("新建装备"));
    ASSERT_FALSE(catalogue.problems.empty());
    EXPECT_EQ(catalogue.problems[0].folder, catalogue.folder(ListId::Equipment));
}

TEST_F(Catalogue, EntriesAreNotTestedForBeingFiles) {
    folder_.makeFolder("Modules/Equip/Entry/Random/folder.yml");
    file("Equip/Entry/Random/.yml");
    EXPECT_THAT(buildCatalogue(start()).names(ListId::RandomEntries), ElementsAre("", "folder"));
}

// The lists that follow their folders offer files only: a folder, or a pipe,
// named like a file is not one to edit. A link to a file is one.
TEST_F(Catalogue, ListingsForTheEditorsTakeOnlyFiles) {
    const fs::path gems = folder_.makeFolder("Modules/Equip/Gems");
    folder_.makeFolder("Modules/Equip/Gems/folder.yml");
    file("Equip/Gems/ruby.yml");
#ifndef _WIN32
    ASSERT_EQ(::mkfifo((gems / "pipe.yml").c_str(), 0600), 0);
    fs::create_symlink(gems / "ruby.yml", gems / "linked.yml");
    fs::create_symlink(gems / "folder.yml", gems / "to-folder.yml");
#endif
    std::vector<CatalogueProblem> problems;
    NameList files = listYmlNames(gems, problems, "新建文件", platform::Entries::Files);
    std::erase(files, "linked"); // where links cannot be made
    EXPECT_THAT(files, ElementsAre("新建文件", "ruby"));
    EXPECT_THAT(problems, IsEmpty());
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
    EXPECT_THAT(catalogue.names(ListId::Equipment), ElementsAre("新建装备", longest));
    ASSERT_EQ(catalogue.names(ListId::Classes).size(), count);
    EXPECT_EQ(catalogue.names(ListId::Classes).front(), "c0");
    EXPECT_TRUE(std::is_sorted(catalogue.names(ListId::Classes).begin(),
                               catalogue.names(ListId::Classes).end(), catalogueOrder));
}

#ifndef _WIN32
TEST_F(Catalogue, ListsBrokenLinksWhoseLoadThenFailsCleanly) {
    fs::create_directories(folder_.path() / "Modules" / "Equip" / "Equips");
    fs::create_symlink(folder_.path() / "nowhere",
                       folder_.path() / "Modules/Equip/Equips/gone.yml");
    EXPECT_THAT(buildCatalogue(start()).names(ListId::Equipment), ElementsAre("新建装备", "gone"));
}

TEST_F(Catalogue, SkipsAndCountsNamesThatAreNotUtf8) {
    file("Equip/Entry/Basic/good.yml");
    const fs::path basic = folder_.path() / "Modules" / "Equip" / "Entry" / "Basic";
    { std::ofstream(basic / fs::path(std::string("bad\xFF.yml"))) << "x"; }
    const ContentCatalogue catalogue = buildCatalogue(start());
    EXPECT_THAT(catalogue.names(ListId::BasicEntries), ElementsAre("新建文件", "good"));
    const auto skipped = std::find_if(
        catalogue.problems.begin(), catalogue.problems.end(),
        [](const CatalogueProblem& p) { return p.kind == CatalogueProblem::Kind::NamesSkipped; });
    ASSERT_NE(skipped, catalogue.problems.end());
    EXPECT_EQ(skipped->skipped, 1u);
    EXPECT_EQ(skipped->folder, basic);

    // Left for later, the check comes with the sort, and the problems are
    // those of the reading that sorts, in the folders' order.
    ContentCatalogue later = CatalogueReading(folder_.path(), 2, NameOrder::Later).finish();
    sortPendingLists(later);
    EXPECT_EQ(later.lists, catalogue.lists);
    ASSERT_EQ(later.problems.size(), catalogue.problems.size());
    for (std::size_t i = 0; i < later.problems.size(); ++i) {
        EXPECT_EQ(later.problems[i].kind, catalogue.problems[i].kind) << i;
        EXPECT_EQ(later.problems[i].folder, catalogue.problems[i].folder) << i;
        EXPECT_EQ(later.problems[i].skipped, catalogue.problems[i].skipped) << i;
        EXPECT_EQ(later.problems[i].list, catalogue.problems[i].list) << i;
    }
}
#endif

// Names of a module's files: shared and unshared prefixes, Chinese, digits,
// spaces, the head entries themselves; different ignoring case, as Windows
// needs them to be.
class NameLookup : public Catalogue {
protected:
    void SetUp() override {
        Catalogue::SetUp();
        std::mt19937 random(15);
        const std::vector<std::string> words = {"equip_", "Sword of Dawn ", "装备青龙", "a",
                                                "Z_",     "破军·",          "x y "};
        const std::string folders[] = {"Equip/Equips/",          "Equip/Templates/",
                                       "Occupation/Occupation/", "Equip/Entry/Basic/",
                                       "Equip/Entry/Random/",    "Equip/Gems/"};
        for (const std::string& folder : folders) {
            for (int i = 0; i < 150; ++i)
                file(folder + words[random() % words.size()] + std::to_string(i) + ".yml");
            file(folder + "新建文件.yml");
            file(folder + "新建装备.yml");
        }
        catalogue_ = buildCatalogue(start());
        // The same lists as a catalogue made by hand has them: searched from
        // end to end.
        searched_ = catalogue_;
        searched_.sortedFrom = {};
    }

    // Each name, and names near it that no list holds.
    std::vector<std::string> probes(ListId list) const {
        std::vector<std::string> probes = {"", "新建", "新建文件", "新建装备", "zzz", "\xFF"};
        for (const std::string& name : catalogue_.names(list)) {
            probes.push_back(name);
            probes.push_back(name + "0");
            probes.push_back(name.substr(0, name.size() - 1));
            std::string other = name;
            for (char& c : other)
                c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
            probes.push_back(other);
        }
        return probes;
    }

    // An equipment file whose references are probes of the lists.
    std::string equipmentReferring(std::mt19937& random) const {
        const auto anyProbe = [&](ListId list) {
            std::vector<std::string> all = probes(list);
            std::erase_if(all, [](const std::string& probe) { return !utf8::isValid(probe); });
            return all[random() % all.size()];
        };
        return "name: n\ntype: t\nequip-type: e\nneed-level: 1\nneed-class: '" +
               anyProbe(ListId::Classes) + "'\ntemplate: '" + anyProbe(ListId::Templates) +
               "'\ntemplate-not-appraisal: '" + anyProbe(ListId::Templates) +
               "'\ngem: {driller: 'true'}\nentry: {basic: '" + anyProbe(ListId::BasicEntries) +
               "', random: '" + anyProbe(ListId::RandomEntries) + "'}\nintroduce: [a]\n";
    }

    ContentCatalogue catalogue_;
    ContentCatalogue searched_;
};

TEST_F(NameLookup, FindsTheRowThatASearchFromTheStartFinds) {
    for (const ContentFolder& folder : contentFolders()) {
        SCOPED_TRACE(static_cast<int>(folder.list));
        ASSERT_GT(catalogue_.names(folder.list).size(), 100u);
        std::size_t found = 0;
        for (const std::string& probe : probes(folder.list)) {
            const NameList& names = catalogue_.names(folder.list);
            const auto first = std::find(names.begin(), names.end(), probe);
            const std::optional<std::size_t> expected =
                first == names.end()
                    ? std::nullopt
                    : std::optional(static_cast<std::size_t>(first - names.begin()));
            ASSERT_EQ(catalogue_.rowOf(folder.list, probe), expected) << probe;
            ASSERT_EQ(searched_.rowOf(folder.list, probe), expected) << probe;
            EXPECT_EQ(catalogue_.contains(folder.list, probe), expected.has_value());
            found += expected.has_value();
        }
        EXPECT_GT(found, 150u);
    }
    // A head entry that a file repeats is found at the head.
    EXPECT_EQ(catalogue_.rowOf(ListId::Templates, "新建文件"), 0u);
    EXPECT_EQ(catalogue_.rowOf(ListId::Equipment, "新建装备"), 0u);
}

// Loading an equipment file that names listed and unlisted entries fills
// the form and stops as a search from end to end does.
TEST_F(NameLookup, LoadsAsASearchFromTheStartLoads) {
    std::mt19937 random(7);
    std::size_t stopped = 0, complete = 0;
    for (int round = 0; round < 400; ++round) {
        const std::string text = equipmentReferring(random);
        const auto document = yaml::readDocument(text);
        ASSERT_TRUE(document.ok()) << text;
        const InOrderFill load = fillInOrder(equipmentKind(), document.value(), catalogue_);
        const InOrderFill expected = fillInOrder(equipmentKind(), document.value(), searched_);
        ASSERT_EQ(load.shown, expected.shown) << text;
        ASSERT_EQ(load.stop.has_value(), expected.stop.has_value()) << text;
        if (load.stop) {
            EXPECT_EQ(load.stop->reason, expected.stop->reason);
            EXPECT_EQ(load.stop->field, expected.stop->field);
            EXPECT_EQ(load.stop->detail, expected.stop->detail);
        }
        (load.stop ? stopped : complete) += 1;
    }
    EXPECT_GT(stopped, 0u);
    EXPECT_GT(complete, 0u);
}

TEST_F(NameLookup, ChecksAsASearchFromTheStartChecks) {
    std::mt19937 random(11);
    for (const std::string& name : catalogue_.names(ListId::Equipment))
        folder_.write("Modules/Equip/Equips/" + name + ".yml", equipmentReferring(random));
    const ModuleCheck check = checkModule(catalogue_, {2, nullptr});
    const ModuleCheck expected = checkModule(searched_, {2, nullptr});
    ASSERT_EQ(check.places.size(), expected.places.size());
    EXPECT_GT(check.findingCount, 50u);
    EXPECT_EQ(check.findingCount, expected.findingCount);
    for (std::size_t i = 0; i < check.places.size(); ++i) {
        EXPECT_EQ(check.places[i].row, expected.places[i].row);
        ASSERT_EQ(check.places[i].findings.size(), expected.places[i].findings.size());
        for (std::size_t k = 0; k < check.places[i].findings.size(); ++k)
            EXPECT_EQ(check.places[i].findings[k].message, expected.places[i].findings[k].message);
    }
}

TEST(ContentRoot, IsTheNormalisedParentWithoutATrailingSeparator) {
    const fs::path base = fs::temp_directory_path();
    EXPECT_EQ(contentRootFor(base / "module" / "start"), base / "module");
    EXPECT_EQ(contentRootFor(base / "module" / "start" / ""), base / "module");
    EXPECT_EQ(contentRootFor(base / "module" / "x" / ".." / "start"), base / "module");
}

} // namespace
} // namespace kestrune
