// `kestrune format --write` and `kestrune check` on a module whose files are
// not all plain files of it: links out of it, read-only files.
#include "check_command.h"
#include "format_command.h"
#include "path_text.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

namespace kestrune::cli {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kUnformatted = "{b: 1, a: 2}\n";

class HostileFiles : public ::testing::Test {
protected:
    HostileFiles() {
        for (const char* folder :
             {"module/Modules/Occupation/Occupation", "module/Modules/Equip/Entry/Basic",
              "module/Modules/Equip/Entry/Random", "module/Modules/Equip/Templates"})
            folder_.makeFolder(folder);
        victim_ = folder_.write("outside/victim.yml", kUnformatted);
        plain_ = folder_.write("module/Modules/Equip/Equips/plain.yml", kUnformatted);
        linkOut_ = equips() / "out.yml";
        linkIn_ = equips() / "in.yml";
        inside_ = folder_.write("module/Modules/Equip/Templates/t.yml", kUnformatted);
        std::error_code error;
        fs::create_symlink(victim_, linkOut_, error);
        fs::create_symlink(inside_, linkIn_, error);
        linksMade_ = !error && fs::is_symlink(linkOut_);
    }

    fs::path equips() const { return folder_.path() / "module" / "Modules" / "Equip" / "Equips"; }

    int format(std::vector<fs::path> files) {
        std::ostringstream out, errors;
        const int status = runFormat({std::move(files), false, true}, out, errors);
        errors_ = errors.str();
        return status;
    }

    testing::TempFolder folder_;
    fs::path victim_, plain_, linkOut_, linkIn_, inside_;
    bool linksMade_ = false;
    std::string errors_;
};

TEST_F(HostileFiles, FormatWriteSkipsALinkOutOfTheModuleAndWritesTheRest) {
    if (!linksMade_)
        GTEST_SKIP() << "no symbolic links here";
    EXPECT_EQ(format({linkOut_, plain_, linkIn_}), 2);
    EXPECT_EQ(errors_, displayPath(linkOut_) + ": 未写入：“" + displayPath(linkOut_) +
                           "” 是指向模块之外的链接：" + displayPath(fs::canonical(victim_)) + "\n");
    EXPECT_EQ(testing::readBytes(victim_), kUnformatted);
    EXPECT_NE(testing::readBytes(plain_), kUnformatted);
    // A link that stays in the module is written through, as before.
    EXPECT_TRUE(fs::is_symlink(linkIn_));
    EXPECT_NE(testing::readBytes(inside_), kUnformatted);
}

TEST_F(HostileFiles, FormatWriteRefusesAReadOnlyFile) {
    fs::permissions(plain_,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    const int status = format({plain_});
    fs::permissions(plain_, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(errors_, displayPath(plain_) + ": 未成功写入（文件是只读的）\n");
    EXPECT_EQ(testing::readBytes(plain_), kUnformatted);
}

TEST_F(HostileFiles, CheckNamesALinkOutOfTheModuleAndDoesNotReadIt) {
    if (!linksMade_)
        GTEST_SKIP() << "no symbolic links here";
    folder_.write("outside/victim.yml", "secret: [\n"); // a syntax error, were it read
    CheckCommandOptions options;
    options.root = folder_.path() / "module";
    std::ostringstream out, errors;
    EXPECT_EQ(runCheck(options, out, errors), 1);
    const std::string text = out.str();
    EXPECT_NE(text.find("out.yml: “" + displayPath(linkOut_) + "” 是指向模块之外的链接：" +
                        displayPath(fs::canonical(victim_)) + "，未读取 [link-outside]\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("secret"), std::string::npos) << text;
    EXPECT_EQ(text.find("YAML 格式错误"), std::string::npos) << text;
}

} // namespace
} // namespace kestrune::cli
