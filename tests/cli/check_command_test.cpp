// `kestrune check` on the fixture modules: the lines, the summary, the exit
// status.
#include "check_command.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace kestrune::cli {
namespace {

namespace fs = std::filesystem;

const fs::path kModules = fs::path(KESTRUNE_TEST_DATA) / "modules";

struct CheckRun {
    int status;
    std::string out;
    std::string errors;
};

CheckRun check(CheckCommandOptions options) {
    std::ostringstream out, errors;
    const int status = runCheck(options, out, errors);
    return {status, out.str(), errors.str()};
}

TEST(Check, ReportsEachFindingOnALineAndExitsWithOne) {
    const CheckRun run = check({kModules / "planted"});
    EXPECT_EQ(run.status, 1);
    // The first line names the broken file, by a path from the working folder.
    const std::string first = run.out.substr(0, run.out.find('\n'));
    const std::size_t position = first.find(":2:1: YAML 格式错误：");
    ASSERT_NE(position, std::string::npos) << first;
    const fs::path named = first.substr(0, position);
    EXPECT_EQ(named.filename(), "broken.yml");
    EXPECT_TRUE(fs::equivalent(named, kModules / "planted" / "Modules" / "Equip" / "Equips" /
                                          "broken.yml"));
    EXPECT_NE(run.out.find("no_gem.yml: 编辑器读取时会停下：缺少键 “gem” [load-stop]\n"),
              std::string::npos);
    EXPECT_TRUE(run.out.ends_with("\n已检查 10 个文件，发现 16 个问题，涉及 7 个文件\n"))
        << run.out;
    EXPECT_TRUE(run.errors.empty()) << run.errors;
}

TEST(Check, QuietPrintsTheSummaryOnly) {
    const CheckRun run = check({kModules / "planted", true});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "已检查 10 个文件，发现 16 个问题，涉及 7 个文件\n");
}

TEST(Check, ACleanModuleExitsWithNothing) {
    const CheckRun run = check({kModules / "clean"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "已检查 6 个文件，没有发现问题\n");
}

TEST(Check, ARuleCanBeTurnedOffByItsName) {
    CheckCommandOptions options{kModules / "planted"};
    options.disabled = {"dangling-reference", "reset-on-save"};
    const CheckRun run = check(options);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out.find("[dangling-reference]"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("[reset-on-save]"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("[load-stop]"), std::string::npos) << run.out;
    EXPECT_TRUE(run.out.ends_with("\n已检查 10 个文件，发现 6 个问题，涉及 5 个文件\n")) << run.out;

    options.disabled = {"no-such-rule"};
    const CheckRun unknown = check(options);
    EXPECT_EQ(unknown.status, 2);
    EXPECT_TRUE(unknown.out.empty());
    EXPECT_NE(unknown.errors.find("“no-such-rule”"), std::string::npos) << unknown.errors;
    EXPECT_NE(unknown.errors.find("load-stop"), std::string::npos) << unknown.errors;
}

// The line of `out` that names `file`, with the rule `rule`.
std::string lineAbout(const std::string& out, std::string_view file, std::string_view rule) {
    std::size_t start = 0;
    while (start < out.size()) {
        const std::size_t end = out.find('\n', start);
        const std::string line = out.substr(start, end - start);
        if (line.find(file) != std::string::npos && line.find(rule) != std::string::npos)
            return line;
        start = end + 1;
    }
    return {};
}

TEST(Check, PrintsGitHubAnnotations) {
    CheckCommandOptions options{kModules / "planted"};
    options.format = CheckFormat::GitHub;
    const CheckRun run = check(options);
    EXPECT_EQ(run.status, 1);
    const std::string broken = lineAbout(run.out, "broken.yml", "not-yaml");
    EXPECT_TRUE(broken.starts_with("::warning file=")) << broken;
    // Commas in the message are data, in a property they are escaped.
    EXPECT_NE(broken.find(",line=2,col=1,title=not-yaml::YAML 格式错误：缺少应有的 “,” 或 “]”（did "
                          "not find expected ','"),
              std::string::npos)
        << broken;
    const std::string stop = lineAbout(run.out, "no_gem.yml", "load-stop");
    EXPECT_NE(stop.find("no_gem.yml,title=load-stop::编辑器读取时会停下：缺少键 “gem”"),
              std::string::npos)
        << stop;
    EXPECT_TRUE(run.out.ends_with("\n已检查 10 个文件，发现 16 个问题，涉及 7 个文件\n"))
        << run.out;
}

TEST(Check, PrintsAJsonObjectPerFinding) {
    CheckCommandOptions options{kModules / "planted"};
    options.format = CheckFormat::Json;
    const CheckRun run = check(options);
    EXPECT_EQ(run.status, 1);
    std::size_t lines = 0;
    for (const char c : run.out)
        lines += c == '\n' ? 1 : 0;
    EXPECT_EQ(lines, 16u); // the findings alone: the summary goes to standard error
    EXPECT_EQ(run.errors, "已检查 10 个文件，发现 16 个问题，涉及 7 个文件\n");
    const std::string broken = lineAbout(run.out, "broken.yml", "not-yaml");
    EXPECT_TRUE(broken.starts_with("{\"path\": \"")) << broken;
    EXPECT_NE(broken.find(
                  "\", \"line\": 2, \"column\": 1, \"rule\": \"not-yaml\", "
                  "\"message\": \"YAML 格式错误：缺少应有的 “,” 或 “]”（did not find expected ','"),
              std::string::npos)
        << broken;
    const std::string stop = lineAbout(run.out, "list.yml", "load-stop");
    EXPECT_NE(stop.find("\"line\": null, \"column\": null, \"rule\": \"load-stop\", "
                        "\"message\": \"编辑器读取时会停下：文件的内容不是“键: 值”的映射\"}"),
              std::string::npos)
        << stop;
}

// The summary counts the files and the folders the findings are about, each
// under its own word, and a file once however many findings it has.
TEST(Check, TheSummaryNamesTheFilesAndFoldersTheFindingsAreAbout) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> files; // planted in the clean module
        std::string summary;
    };
    // A temporary file that a killed save left: a finding about its folder.
    const std::pair<const char*, const char*> leftover{
        "Modules/Equip/Templates/.sword.yml.0123456789abcdef.tmp", "name: x\n"};
    const std::pair<const char*, const char*> twoDangling{"Modules/Equip/Gems/a.yml",
                                                          "template: nosuch\nentry: nosuch\n"};
    const std::pair<const char*, const char*> oneDangling{"Modules/Equip/Gems/b.yml",
                                                          "template: nosuch\n"};
    const Case cases[] = {
        {"files only", {twoDangling, oneDangling}, "已检查 8 个文件，发现 3 个问题，涉及 2 个文件"},
        {"a folder only", {leftover}, "已检查 6 个文件，发现 1 个问题，涉及 1 个文件夹"},
        {"a file and a folder",
         {leftover, twoDangling},
         "已检查 7 个文件，发现 3 个问题，涉及 1 个文件和 1 个文件夹"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempFolder module;
        fs::copy(kModules / "clean", module.path(), fs::copy_options::recursive);
        for (const auto& [file, text] : c.files)
            module.write(file, text);
        const CheckRun run = check({module.path(), true});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, c.summary + "\n");
    }
}

// ROOT without a Modules folder is no module; one with a Modules folder
// but none of the content folders holds no content.
TEST(Check, ARootWithoutContentExitsWithTwo) {
    struct Case {
        const char* name;
        const char* folder; // made in ROOT
        std::string error;  // after ROOT
    };
    const Case cases[] = {
        {"no Modules folder", "other", " 里没有 Modules 文件夹\n"},
        {"an empty Modules folder", "Modules", ": 这里没有内容文件夹（如 Modules/Equip/Equips）\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempFolder root;
        root.makeFolder(c.folder);
        const CheckRun run = check({root.path()});
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.out.empty()) << run.out;
        EXPECT_TRUE(run.errors.ends_with(c.error)) << run.errors;
    }
}

} // namespace
} // namespace kestrune::cli
