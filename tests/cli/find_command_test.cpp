// `kestrune find` on small modules: the lines in catalogue order, the JSON,
// the filters and the exit status.
#include "cut_short_rename.h"
#include "find_command.h"
#include "temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace kestrune::cli {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

struct FindRun {
    int status;
    std::vector<std::string> lines; // from "Modules/" on, with "/" between folders
    std::string out;
    std::string errors;
};

FindRun find(FindOptions options) {
    std::ostringstream out, errors;
    const int status = runFind(options, out, errors);
    FindRun run{status, {}, out.str(), errors.str()};
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t modules = line.find("Modules");
        if (modules == std::string::npos)
            continue;
        line.erase(0, modules);
        const std::size_t pathEnd = line.find(".yml");
        for (std::size_t at = 0; at < pathEnd && at < line.size(); ++at)
            if (line[at] == '\\')
                line[at] = '/';
        run.lines.push_back(line);
    }
    return run;
}

class FindModule : public ::testing::Test {
protected:
    FindModule() {
        add("Equip/Equips/sword.yml", "name: 火焰之剑\nneed-level: 40\nlore:\n- '§c火§l焰'\n");
        add("Equip/Equips/axe.yml", "name: 斧\nneed-level: 41\n");
        add("Equip/Templates/t1.yml", "name: \"火焰 \\\"模板\\\"\"\n");
        add("Equip/Gems/ruby.yml", "name: 红宝石\n火焰: 40\n");
        add("Occupation/Occupation/mage.yml", "name: 法师\n");
    }
    void add(std::string_view relative, std::string_view text) const {
        module_.write("Modules/" + std::string(relative), text);
    }
    FindOptions options(std::string text) const {
        FindOptions options;
        options.text = std::move(text);
        options.root = module_.path();
        return options;
    }
    testing::TempFolder module_;
};

TEST_F(FindModule, PrintsEachHitInCatalogueOrderAndExitsWithZero) {
    const FindRun run = find(options("火焰"));
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_THAT(run.lines, ElementsAre("Modules/Equip/Equips/sword.yml:1:7: name: 火焰之剑",
                                       "Modules/Equip/Templates/t1.yml:1:7: name: 火焰 \"模板\"",
                                       "Modules/Equip/Gems/ruby.yml:2:1: 火焰: 火焰"));
    EXPECT_EQ(run.errors, "已搜索 5 个文件，在 3 个文件中找到 3 处\n");
}

TEST_F(FindModule, ExitsWithOneWhenNothingIsFound) {
    const FindRun run = find(options("冰霜"));
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_EQ(run.errors, "已搜索 5 个文件，没有找到 “冰霜”\n");
}

TEST_F(FindModule, TakesAKeyAKindAndTheCodesAway) {
    FindOptions byKey = options("40");
    byKey.key = "need-level";
    EXPECT_THAT(find(byKey).lines,
                ElementsAre("Modules/Equip/Equips/sword.yml:2:13: need-level: 40"));
    FindOptions byKind = options("火焰");
    byKind.kind = "gem";
    EXPECT_THAT(find(byKind).lines, ElementsAre("Modules/Equip/Gems/ruby.yml:2:1: 火焰: 火焰"));
    FindOptions codes = options("火焰");
    codes.kind = "equipment";
    codes.ignoreColourCodes = true;
    EXPECT_THAT(find(codes).lines,
                ElementsAre("Modules/Equip/Equips/sword.yml:1:7: name: 火焰之剑",
                            "Modules/Equip/Equips/sword.yml:4:3: lore[1]: §c火§l焰"));
}

TEST_F(FindModule, PrintsOneJsonArray) {
    FindOptions options = this->options("模板");
    options.format = FindFormat::Json;
    const FindRun run = find(options);
    EXPECT_EQ(run.status, 0);
    const std::string path = (fs::path("Modules") / "Equip" / "Templates" / "t1.yml").string();
    std::string escapedPath;
    for (const char c : path)
        escapedPath += c == '\\' ? std::string("\\\\") : std::string(1, c);
    const std::size_t start = run.out.find("\"path\": \"");
    ASSERT_NE(start, std::string::npos) << run.out;
    EXPECT_EQ(run.out.substr(0, 4), "[\n  ");
    EXPECT_TRUE(run.out.ends_with(escapedPath +
                                  "\", \"line\": 1, \"column\": 7, \"key\": \"name\", "
                                  "\"value\": \"火焰 \\\"模板\\\"\", \"inKey\": false}\n]\n"))
        << run.out;

    FindOptions none = this->options("冰霜");
    none.format = FindFormat::Json;
    const FindRun empty = find(none);
    EXPECT_EQ(empty.status, 1);
    EXPECT_EQ(empty.out, "[]\n");
}

TEST_F(FindModule, SaysHowManyFilesItCouldNotSearch) {
    add("Equip/Equips/broken.yml", "name: [火焰\n");
    const FindRun run = find(options("火焰"));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.lines.size(), 3u);
    EXPECT_NE(run.errors.find("1 个文件无法读取或不是有效的 YAML，未搜索\n"), std::string::npos)
        << run.errors;
}

TEST_F(FindModule, RefusesWithTwoWhatItCannotSearch) {
    struct Case {
        const char* what;
        FindOptions options;
        const char* says;
    };
    FindOptions kind = options("火焰");
    kind.kind = "weapon";
    FindOptions empty = options("");
    FindOptions codesOnly = options("§c");
    codesOnly.ignoreColourCodes = true;
    FindOptions nowhere = options("火焰");
    nowhere.root = module_.path() / "Modules";
    for (const Case& c : {Case{"a kind that does not exist", kind,
                               "没有名为 “weapon” 的文件种类（可用：equipment、template、class、"
                               "basic、random、gem）"},
                          Case{"an empty text", empty, "要查找的文字是空的"},
                          Case{"codes alone, ignored", codesOnly, "要查找的文字是空的"},
                          Case{"no module", nowhere, "没有 Modules 文件夹"}}) {
        const FindRun run = find(c.options);
        EXPECT_EQ(run.status, 2) << c.what;
        EXPECT_TRUE(run.out.empty()) << c.what;
        EXPECT_NE(run.errors.find(c.says), std::string::npos) << c.what << ": " << run.errors;
    }
}

// Like every command, it finishes a rename that was cut short before it reads.
TEST(Find, FinishesACutShortRenameFirst) {
    testing::TempFolder module;
    fs::copy(fs::path(KESTRUNE_TEST_DATA) / "modules" / "clean", module.path(),
             fs::copy_options::recursive);
    ASSERT_TRUE(testing::cutRenameShort(module.path(), ListId::Templates, "sword", "blade"));
    FindOptions options;
    options.text = "blade";
    options.root = module.path();
    options.key = "template";
    const FindRun run = find(options);
    EXPECT_TRUE(run.errors.starts_with("kestrune: 上次中断的改动已完成\n")) << run.errors;
    EXPECT_THAT(run.lines, ElementsAre("Modules/Equip/Equips/good.yml:18:11: template: blade",
                                       "Modules/Equip/Gems/ruby.yml:3:11: template: blade"));
}

} // namespace
} // namespace kestrune::cli
