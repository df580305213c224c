// The files that kestrune's file arguments name: wildcards matched as
// Windows programs match them, where the shell leaves that to them.
#include "file_arguments.h"
#include "path_text.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace kestrune::cli {
namespace {

namespace fs = std::filesystem;

TEST(Wildcards, MatchAsWindowsMatchesNames) {
    const struct {
        const char* pattern;
        const char* name;
        bool matches;
    } table[] = {
        {"*.yml", "sword.yml", true},
        {"*.yml", "sword.yaml", false},
        {"*.YML", "Sword.yml", true},
        {"s?ord.yml", "sword.yml", true},
        {"s?ord.yml", "sord.yml", false},
        {"红?石.yml", "红宝石.yml", true},
        {"*宝*", "红宝石.yml", true},
        {"*a*b*", "xaxxbx", true},
        {"*a*b", "xaxxbx", false},
        {"ÄRZTE*", "ärzte.yml", true},
        {"*", "", true},
        {"?", "", false},
    };
    for (const auto& row : table)
        EXPECT_EQ(wildcardMatches(row.pattern, row.name), row.matches)
            << row.pattern << " ~ " << row.name;
}

TEST(Wildcards, ExpandToTheFilesOfTheFolderInCatalogueOrder) {
    testing::TempFolder folder;
    for (const char* name : {"b.yml", "A.yml", "红宝石.yml", "c.txt"})
        folder.write(std::string("Gems/") + name, "x: 1\n");
    folder.makeFolder("Gems/folder.yml");
    const std::string gems = displayPath(folder.path() / "Gems");
    const auto named = [&](std::vector<std::string> arguments) {
        std::vector<std::string> names;
        const auto files = fileArguments(arguments, true);
        EXPECT_TRUE(files.ok());
        if (files)
            for (const fs::path& file : files.value())
                names.push_back(displayPath(file.filename()));
        return names;
    };
    EXPECT_EQ(named({gems + "/*.yml"}), (std::vector<std::string>{"A.yml", "b.yml", "红宝石.yml"}));
    EXPECT_EQ(named({gems + "/?.YML", gems + "/c.txt"}),
              (std::vector<std::string>{"A.yml", "b.yml", "c.txt"}));
    // A name without wildcards is taken as given, there or not.
    EXPECT_EQ(named({gems + "/missing.yml"}), std::vector<std::string>{"missing.yml"});

    const auto none = fileArguments({gems + "/*.json"}, true);
    ASSERT_FALSE(none.ok());
    EXPECT_EQ(none.error().pattern, gems + "/*.json");
    // Where the shell expands them, a star that reaches the program is a name.
    const auto literal = fileArguments({gems + "/*.yml"}, false);
    ASSERT_TRUE(literal.ok());
    EXPECT_EQ(displayPath(literal->front().filename()), "*.yml");
}

} // namespace
} // namespace kestrune::cli
