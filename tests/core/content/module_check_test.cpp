// The module check on a fixture module with planted problems, and on a
// clean one.
#include "check_rules.h"
#include "module_check.h"
#include "path_text.h"
#include "temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace kestrune {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

const fs::path kModules = fs::path(KESTRUNE_TEST_DATA) / "modules";

// A copy of a fixture module, to which a test may add files.
class FixtureModule {
public:
    explicit FixtureModule(const char* name) {
        fs::copy(kModules / name, folder_.path(), fs::copy_options::recursive);
    }
    const fs::path& root() const { return folder_.path(); }
    void add(std::string_view relative, std::string_view text) const {
        folder_.write(std::string("Modules/") + std::string(relative), text);
    }

    // Each finding as "path below Modules[:line:column]: message [rule]".
    std::vector<std::string> findings(unsigned threads = 0) const {
        const ContentCatalogue catalogue = buildCatalogueAt(root());
        const ModuleCheck check = checkModule(catalogue, {.threads = threads});
        std::vector<std::string> lines;
        for (const FindingsAt& place : check.places) {
            const fs::path path = pathOf(catalogue, place).lexically_relative(root() / "Modules");
            for (const Finding& finding : place.findings) {
                std::string line = displayPath(path.generic_u8string());
                if (finding.line > 0)
                    line +=
                        ":" + std::to_string(finding.line) + ":" + std::to_string(finding.column);
                lines.push_back(line + ": " + finding.message + " [" +
                                std::string(ruleName(finding.rule)) + "]");
            }
        }
        return lines;
    }

private:
    testing::TempFolder folder_;
};

// The README's table of rules is the rules' own rows, one line each, in order.
TEST(CheckRules, TheReadmeTableIsTheRulesRows) {
    std::ifstream readme(fs::path(KESTRUNE_TEST_DATA) / ".." / ".." / "README.md");
    ASSERT_TRUE(readme.good());
    std::vector<std::string> table;
    bool inTable = false;
    for (std::string line; std::getline(readme, line);) {
        if (line == "| rule | finds |")
            inTable = true;
        else if (inTable && !line.starts_with("|"))
            break;
        else if (inTable && !line.starts_with("|---"))
            table.push_back(line);
    }
    std::vector<std::string> rows;
    for (const CheckRuleRow& row : checkRules())
        rows.push_back("| `" + std::string(row.name) + "` | " + std::string(row.finds) + " |");
    EXPECT_EQ(table, rows);
}

TEST(ModuleCheck, ReportsThePlantedProblemsInCatalogueOrder) {
    const FixtureModule module("planted");
    EXPECT_THAT(
        module.findings(),
        ElementsAre(
            "Equip/Equips/broken.yml:2:1: YAML 格式错误：缺少应有的 “,” 或 “]”（did not find "
            "expected ',' or ']'），在第 1 行第 7 列开始的方括号中的序列中 [not-yaml]",
            "Equip/Equips/list.yml: 编辑器读取时会停下：文件的内容不是“键: 值”的映射 [load-stop]",
            "Equip/Equips/no_gem.yml: 编辑器读取时会停下：缺少键 “gem” [load-stop]",
            // Within a file, in the order of its lines.
            "Equip/Equips/references.yml:5:3: 键 “entry.basic” 的值 “新建文件” "
            "没有对应的固定词条文件 "
            "[dangling-reference]",
            "Equip/Equips/references.yml:6:3: 键 “entry.random” 的值 “thunder” "
            "没有对应的随机词条文件 "
            "[dangling-reference]",
            "Equip/Equips/references.yml:13:1: 键 “need-class” 的值 “paladin” 没有对应的职业文件 "
            "[dangling-reference]",
            // "新建文件" heads the template list but names no file.
            "Equip/Equips/references.yml:17:1: 键 “template” 的值 “新建文件” 没有对应的模板文件 "
            "[dangling-reference]",
            "Equip/Equips/references.yml:18:1: 键 “template-not-appraisal” 的值 “staff” "
            "没有对应的模板文件 [dangling-reference]",
            "Equip/Equips/resets.yml:1:1: 保存时键 “can-reset” 将改写为 “reset” [renamed-key]",
            "Equip/Equips/resets.yml:2:1: 保存时键 “custom” 的值 序列 将改为 [] [reset-on-save]",
            "Equip/Equips/resets.yml:4:1: 保存时键 “damage” 的值 5 将改为 0 [reset-on-save]",
            "Equip/Equips/resets.yml:11:1: 保存时键 “hide” 的值 1 将改为 63 [reset-on-save]",
            "Equip/Equips/resets.yml:16:1: 保存时将删除键 “sound” [dropped-key]",
            "Equip/Equips/resets.yml:21:1: 保存时键 “unbreakable” 的值 false 将改为 “false” "
            "[reset-on-save]",
            "Equip/Entry/Random/fire.yml:2:1: YAML 格式错误：缺少应有的 “,” 或 “]”（did not find "
            "expected ',' or ']'），在第 1 行第 10 列开始的方括号中的序列中 [not-yaml]",
            "Equip/Gems/fake.yml:1:1: 键 “entry” 的值 “missing” 没有对应的固定词条文件 "
            "[dangling-reference]"));
}

#ifndef _WIN32 // a Windows folder cannot hold these names
TEST(ModuleCheck, ReportsNamesThatWindowsCannotHoldInCatalogueOrder) {
    const FixtureModule module("planted");
    module.add("Equip/Templates/a:b.yml", "name: x\n");
    module.add("Equip/Templates/Sword.yml", "name: 剑\n");
    module.add("Equip/Entry/Basic/CON.yml", "entries: []\n");
    std::vector<std::string> aboutWindows;
    for (const std::string& line : module.findings())
        if (line.find("Windows") != std::string::npos)
            aboutWindows.push_back(line);
    EXPECT_THAT(
        aboutWindows,
        ElementsAre("Equip/Templates/a:b.yml: 文件名在 Windows 上不能使用 [windows-name]",
                    "Equip/Templates/sword.yml: 与 “Sword.yml” 只有大小写不同，在 "
                    "Windows 上是同一个文件 [case-collision]",
                    "Equip/Entry/Basic/CON.yml: 文件名在 Windows 上不能使用 [windows-name]"));
}

// Folding covers letters beyond ASCII, and a third name that folds alike is
// taken for the first, not the second.
TEST(ModuleCheck, TakesEachNameThatFoldsAlikeForTheFirstInCatalogueOrder) {
    const FixtureModule module("planted");
    for (const char* name : {"Épée", "épée", "ÉPÉE", "epee", "Épées"})
        module.add(std::string("Equip/Gems/") + name + ".yml", "name: x\n");
    std::vector<std::string> collisions;
    for (const std::string& line : module.findings())
        if (line.ends_with("[case-collision]"))
            collisions.push_back(line);
    EXPECT_THAT(collisions,
                ElementsAre("Equip/Gems/Épée.yml: 与 “ÉPÉE.yml” 只有大小写不同，在 Windows "
                            "上是同一个文件 [case-collision]",
                            "Equip/Gems/épée.yml: 与 “ÉPÉE.yml” 只有大小写不同，在 Windows "
                            "上是同一个文件 [case-collision]"));
}
#endif

TEST(ModuleCheck, FindsTheSameWhateverTheThreadsDo) {
    const FixtureModule module("planted");
    for (int i = 0; i < 300; ++i)
        module.add("Equip/Equips/copy" + std::to_string(i) + ".yml", i % 3 ? "name: [\n" : "- x\n");
    const auto alone = module.findings(1);
    EXPECT_EQ(alone.size(), 316u); // 16 planted and 300 added
    EXPECT_EQ(module.findings(8), alone);
}

TEST(ModuleCheck, FindsNothingInACleanModule) {
    const FixtureModule module("clean");
    const ContentCatalogue catalogue = buildCatalogueAt(module.root());
    const ModuleCheck check = checkModule(catalogue);
    EXPECT_TRUE(check.contentFound);
    EXPECT_EQ(check.filesChecked, 6u);
    EXPECT_EQ(check.findingCount, 0u);
    EXPECT_THAT(module.findings(), IsEmpty());
}

TEST(ModuleCheck, NamesMissingFoldersButNotAMissingGemFolder) {
    const FixtureModule module("clean");
    fs::remove_all(module.root() / "Modules" / "Equip" / "Gems");
    fs::remove_all(module.root() / "Modules" / "Occupation");
    const auto findings = module.findings();
    ASSERT_EQ(findings.size(), 2u); // the class the equipment names, and the folder
    EXPECT_EQ(findings[0],
              "Equip/Equips/good.yml:14:1: 键 “need-class” 的值 “knight” 没有对应的职业文件 "
              "[dangling-reference]");
    EXPECT_THAT(findings[1], ::testing::StartsWith("Occupation/Occupation: 文件夹无法读取（"));

    testing::TempFolder empty;
    EXPECT_FALSE(checkModule(buildCatalogueAt(empty.path())).contentFound);
}

} // namespace
} // namespace kestrune
