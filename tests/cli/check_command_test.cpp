// `kestrune check` on the fixture modules: the lines, the summary, the exit
// status.
#include "check_command.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

namespace kestrune::cli {
namespace {

namespace fs = std::filesystem;

const fs::path kModules = fs::path(KESTRUNE_TEST_DATA) / "modules";

struct CheckRun {
    int status;
    std::string out;
    std::string errors;
};

CheckRun check(CheckOptions options) {
    std::ostringstream out, errors;
    const int status = runCheck(options, out, errors);
    return {status, out.str(), errors.str()};
}

TEST(Check, ReportsEachFindingOnALineAndExitsWithOne) {
    const CheckRun run = check({kModules / "planted"});
    EXPECT_EQ(run.status, 1);
    // The first line names the broken file, by a path from the working folder.
    const std::string first = run.out.substr(0, run.out.find('\n'));
    const std::size_t position = first.find(":2:1: YAML 格式错误（");
    ASSERT_NE(position, std::string::npos) << first;
    const fs::path named = first.substr(0, position);
    EXPECT_EQ(named.filename(), "broken.yml");
    EXPECT_TRUE(fs::equivalent(named, kModules / "planted" / "Modules" / "Equip" / "Equips" /
                                          "broken.yml"));
    EXPECT_NE(run.out.find("no_gem.yml: 编辑器读取时会停下：缺少键 “gem”\n"), std::string::npos);
    EXPECT_TRUE(run.out.ends_with("\n已检查 10 个文件，发现 16 个问题（7 处）\n")) << run.out;
    EXPECT_TRUE(run.errors.empty()) << run.errors;
}

TEST(Check, QuietPrintsTheSummaryOnly) {
    const CheckRun run = check({kModules / "planted", true});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "已检查 10 个文件，发现 16 个问题（7 处）\n");
}

TEST(Check, ACleanModuleExitsWithNothing) {
    const CheckRun run = check({kModules / "clean"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "已检查 6 个文件，没有发现问题\n");
}

TEST(Check, AFolderWithoutContentExitsWithTwo) {
    testing::TempFolder empty;
    const CheckRun run = check({empty.path()});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.out.empty());
    EXPECT_NE(run.errors.find("没有内容文件夹"), std::string::npos) << run.errors;
}

} // namespace
} // namespace kestrune::cli
