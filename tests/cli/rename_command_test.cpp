// `kestrune rename` on a copy of the clean fixture module.
#include "check_command.h"
#include "cut_short_rename.h"
#include "rename_command.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace kestrune::cli {
namespace {

namespace fs = std::filesystem;

TEST(Rename, PrintsEachChangeAndWithDryRunMakesNone) {
    testing::TempFolder module;
    fs::copy(fs::path(KESTRUNE_TEST_DATA) / "modules" / "clean", module.path(),
             fs::copy_options::recursive);
    const fs::path templates = module.path() / "Modules" / "Equip" / "Templates";
    const std::string gem = testing::readBytes(module.path() / "Modules/Equip/Gems/ruby.yml");

    RenameOptions options{"template", "sword", "blade", module.path(), true};
    std::ostringstream out, errors;
    EXPECT_EQ(runRename(options, out, errors), 0);
    EXPECT_NE(out.str().find("sword.yml → "), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("ruby.yml：键 “template” 的值 “sword” 改为 “blade”\n"),
              std::string::npos)
        << out.str();
    EXPECT_TRUE(fs::exists(templates / "sword.yml"));
    EXPECT_EQ(testing::readBytes(module.path() / "Modules/Equip/Gems/ruby.yml"), gem);

    options.dryRun = false;
    std::ostringstream done, noErrors;
    EXPECT_EQ(runRename(options, done, noErrors), 0) << noErrors.str();
    EXPECT_TRUE(done.str().ends_with("已重命名，并改写了 2 个引用它的文件\n")) << done.str();
    EXPECT_TRUE(fs::exists(templates / "blade.yml"));

    std::ostringstream refusedOut, refused;
    EXPECT_EQ(runRename({"template", "sword", "x2", module.path()}, refusedOut, refused), 2);
    EXPECT_NE(refused.str().find("没有名为 “sword” 的模板文件"), std::string::npos)
        << refused.str();
    EXPECT_TRUE(refusedOut.str().empty());
}

} // namespace
} // namespace kestrune::cli

namespace kestrune::cli {
namespace {

namespace fs = std::filesystem;

struct RenameRun {
    int status;
    std::string out;
    std::string errors;
};

RenameRun rename(RenameOptions options) {
    std::ostringstream out, errors;
    const int status = runRename(options, out, errors);
    return {status, out.str(), errors.str()};
}

class RenameModule : public ::testing::Test {
protected:
    RenameModule() {
        fs::copy(fs::path(KESTRUNE_TEST_DATA) / "modules" / "clean", module_.path(),
                 fs::copy_options::recursive);
    }
    fs::path file(std::string_view relative) const {
        return module_.path() / "Modules" / "Equip" /
               fs::path(std::u8string(relative.begin(), relative.end()));
    }
    testing::TempFolder module_;
};

// --dry-run refuses what the real run would refuse, in the same words and
// with the same status, and neither changes anything.
TEST_F(RenameModule, ADryRunRefusesWhatTheRunWouldAndListsEveryFile) {
    module_.write("Modules/Equip/Gems/twice.yml", "template: sword\nname: a\nname: b\n");
    module_.write("Modules/Equip/Gems/broken.yml", "template: sword\nname: [\n");
    const std::string ruby = testing::readBytes(file("Gems/ruby.yml"));
    RenameOptions options{"template", "sword", "blade", module_.path(), true};
    const RenameRun dry = rename(options);
    options.dryRun = false;
    const RenameRun real = rename(options);
    for (const RenameRun& run : {dry, real}) {
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.out.empty()) << run.out;
        EXPECT_NE(run.errors.find("以下文件无法照改，没有做任何更改："), std::string::npos)
            << run.errors;
        EXPECT_NE(run.errors.find("broken.yml：含有这个名称，但"), std::string::npos);
        EXPECT_NE(run.errors.find("twice.yml：有重复的键："), std::string::npos);
    }
    EXPECT_EQ(dry.errors, real.errors);
    EXPECT_TRUE(fs::exists(file("Templates/sword.yml")));
    EXPECT_EQ(testing::readBytes(file("Gems/ruby.yml")), ruby);
}

// A gem's name in a template's list of gems is a reference to it.
TEST_F(RenameModule, AGemTakesTheTemplatesListsAlong) {
    module_.write("Modules/Equip/Templates/sword.yml",
                  "name: 剑\ngems: [ruby, 蓝宝石]  # 两颗\nlore: []\n");
    const RenameRun run = rename({"gem", "ruby", "红宝石", module_.path()});
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_NE(run.out.find("sword.yml：键 “gems[0]” 的值 “ruby” 改为 “红宝石”"), std::string::npos)
        << run.out;
    EXPECT_EQ(testing::readBytes(file("Templates/sword.yml")),
              "name: 剑\ngems: [红宝石, 蓝宝石]  # 两颗\nlore: []\n");
    EXPECT_TRUE(fs::exists(file("Gems/红宝石.yml")));
}

// Whichever command finds a journal a killed rename left finishes it first,
// and says so; one it cannot read stays, and the check names it.
TEST_F(RenameModule, TheNextCommandFinishesACutShortRenameOrNamesIt) {
    ASSERT_TRUE(testing::cutRenameShort(module_.path(), ListId::Templates, "sword", "blade"));
    ASSERT_TRUE(hasPendingChange(module_.path()));
    std::ostringstream out, errors;
    EXPECT_EQ(runCheck({module_.path()}, out, errors), 0) << out.str();
    EXPECT_TRUE(errors.str().starts_with("kestrune: 上次中断的改动已完成\n")) << errors.str();
    EXPECT_TRUE(fs::exists(file("Templates/blade.yml")));
    EXPECT_NE(testing::readBytes(file("Gems/ruby.yml")).find("template: blade"), std::string::npos);

    module_.write(".kestrune-change.journal", "damaged");
    std::ostringstream out2, errors2;
    EXPECT_EQ(runCheck({module_.path()}, out2, errors2), 1);
    EXPECT_NE(errors2.str().find("无法读取或已损坏"), std::string::npos) << errors2.str();
    EXPECT_NE(out2.str().find(".kestrune-change.journal: 有未完成的改动"), std::string::npos)
        << out2.str();
    EXPECT_NE(out2.str().find("[unfinished-change]"), std::string::npos);
    const RenameRun refused = rename({"template", "blade", "sword", module_.path()});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.errors.find("上次的改动还没有完成"), std::string::npos) << refused.errors;
    EXPECT_TRUE(fs::exists(file("Templates/blade.yml")));
}

} // namespace
} // namespace kestrune::cli
