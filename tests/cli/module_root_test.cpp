// Where a command finds its module when no ROOT is given: the working folder
// or its parent, whichever holds a Modules folder; and what every command
// that needs a module says where there is none.
#include "check_command.h"
#include "module_root.h"
#include "path_text.h"
#include "rename_command.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace kestrune::cli {
namespace {

namespace fs = std::filesystem;

// Runs the test in another working folder, and goes back afterwards.
class WorkingFolder {
public:
    explicit WorkingFolder(const fs::path& folder) : before_(fs::current_path()) {
        fs::current_path(folder);
    }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;
    ~WorkingFolder() {
        std::error_code error;
        fs::current_path(before_, error);
    }

private:
    fs::path before_;
};

TEST(ModuleRoot, IsTheWorkingFolderOrItsParentWhicheverHoldsModules) {
    struct Case {
        const char* name;
        std::vector<const char*> folders;
        std::vector<const char*> files;
        const char* working;
        std::optional<const char*> root; // none: no module
    };
    const Case cases[] = {
        {"the top of a module", {"m/Modules", "m/editor"}, {}, "m", "m"},
        {"the editor's folder", {"m/Modules", "m/editor"}, {}, "m/editor", "m"},
        {"the editor's folder, with a separator after it",
         {"m/Modules", "m/editor"},
         {},
         "m/editor/",
         "m"},
        {"the Modules folder itself", {"m/Modules/Equip"}, {}, "m/Modules", "m"},
        {"the nearer of two", {"m/Modules", "m/inner/Modules"}, {}, "m/inner", "m/inner"},
        {"two levels down", {"m/Modules", "m/editor/deeper"}, {}, "m/editor/deeper", std::nullopt},
        {"a file named Modules",
         {"m/editor"},
         {"m/editor/Modules", "m/Modules"},
         "m/editor",
         std::nullopt},
        {"no Modules anywhere", {"m/a/b"}, {}, "m/a/b", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempFolder base;
        for (const char* folder : c.folders)
            base.makeFolder(folder);
        for (const char* file : c.files)
            base.write(file, "");
        const auto root = moduleRootFor(base.path() / c.working);
        if (!c.root) {
            EXPECT_FALSE(root.has_value()) << *root;
            continue;
        }
        ASSERT_TRUE(root.has_value());
        EXPECT_EQ(*root, (base.path() / *c.root).lexically_normal());
    }
}

struct CommandRun {
    int status;
    std::string out;
    std::string errors;
};

CommandRun checkHere(CheckFormat format) {
    CheckCommandOptions options;
    options.format = format;
    std::ostringstream out, errors;
    const int status = runCheck(options, out, errors);
    return {status, out.str(), errors.str()};
}

CommandRun renameHere(std::optional<fs::path> root = std::nullopt) {
    std::ostringstream out, errors;
    const int status =
        runRename({"template", "sword", "blade", std::move(root), true}, out, errors);
    return {status, out.str(), errors.str()};
}

// A copy of the clean module with an editor folder and one dangling
// reference, so that the check names a file.
class ModuleWithEditor : public ::testing::Test {
protected:
    ModuleWithEditor() {
        fs::copy(fs::path(KESTRUNE_TEST_DATA) / "modules" / "clean", module_.path(),
                 fs::copy_options::recursive);
        module_.makeFolder("editor");
        module_.write("Modules/Equip/Gems/lost.yml", "template: nosuch\n");
    }
    testing::TempFolder module_;
};

// A workflow at the top of a module gets paths that name the repository's
// files; the editor's folder gets paths from there.
TEST_F(ModuleWithEditor, CommandsFindItFromItsTopAndItsEditorFolder) {
    struct Case {
        const char* working;
        const char* up; // from there to the module's top folder
    };
    const Case cases[] = {{"", ""}, {"editor", ".."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.working);
        WorkingFolder here(module_.path() / c.working);
        const fs::path modules = fs::path(c.up) / "Modules";
        // A repository's path, with "/" on every system.
        const std::string github = std::string(c.up) + (*c.up != 0 ? "/" : "") + "Modules/";
        const CommandRun check = checkHere(CheckFormat::GitHub);
        EXPECT_EQ(check.status, 1) << check.errors;
        EXPECT_EQ(check.out,
                  "::warning file=" + github +
                      "Equip/Gems/lost.yml,line=1,col=1,title=dangling-reference::键 “template” "
                      "的值 “nosuch” 没有对应的模板文件\n已检查 7 个文件，发现 1 个问题，涉及 1 "
                      "个文件\n");

        const CommandRun text = checkHere(CheckFormat::Text);
        EXPECT_TRUE(
            text.out.starts_with(displayPath(modules / "Equip" / "Gems" / "lost.yml") + ":1:1: "))
            << text.out;

        const CommandRun rename = renameHere();
        EXPECT_EQ(rename.status, 0) << rename.errors;
        EXPECT_TRUE(rename.out.starts_with(
            "重命名 " + displayPath(modules / "Equip" / "Templates" / "sword.yml") + " → "))
            << rename.out;
    }
}

// Every command that needs a module says, where there is none, where it
// looked, and exits with 2 before it reads or changes anything.
TEST(ModuleRoot, WithoutAModuleEachCommandSaysSoAndExitsWithTwo) {
    testing::TempFolder base;
    base.makeFolder("a/b");
    base.makeFolder("root/Equip/Templates"); // content, but no Modules folder above it
    base.write("root/Equip/Templates/sword.yml", "name: 剑\n");
    const fs::path root = base.path() / "root";
    struct Case {
        const char* name;
        std::function<CommandRun()> run;
        std::string command;
        bool rootGiven;
    };
    const Case cases[] = {
        {"check here", [] { return checkHere(CheckFormat::Text); }, "check", false},
        {"check --format github here", [] { return checkHere(CheckFormat::GitHub); }, "check",
         false},
        {"rename here", [] { return renameHere(); }, "rename", false},
        {"check ROOT",
         [&] {
             std::ostringstream out, errors;
             const int status = runCheck({root}, out, errors);
             return CommandRun{status, out.str(), errors.str()};
         },
         "check", true},
        {"rename … ROOT", [&] { return renameHere(root); }, "rename", true},
    };
    WorkingFolder here(base.path() / "a" / "b");
    const std::string working = displayPath(fs::current_path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandRun run = c.run();
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.out.empty()) << run.out;
        const std::string expected =
            c.rootGiven ? "这里没有模块：" + displayPath(root) + " 里没有 Modules 文件夹"
                        : "这里没有模块：" + working + " 及其上一级都没有 Modules 文件夹";
        EXPECT_EQ(run.errors, "kestrune " + c.command + ": " + expected + "\n");
    }
    EXPECT_EQ(testing::entryNames(root / "Equip" / "Templates"),
              std::vector<std::string>{"sword.yml"});
}

} // namespace
} // namespace kestrune::cli
