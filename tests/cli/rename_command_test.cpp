// `kestrune rename` on a copy of the clean fixture module.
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
