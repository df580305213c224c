// Saves that fail part way: the old file stays byte for byte, no temporary
// file is left, and the notice says why and where. The faults stop root too.
#include "equipment_save.h"
#include "temp_folder.h"
#include "user_messages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace kestrune {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kOld = "name: old\n";

class SaveFaults : public ::testing::Test {
protected:
    SaveFaults() {
        catalogue_.l1 = folder_.makeFolder("Equips");
        catalogue_.ll3 = {"新建装备", "sword"};
        folder_.write("Equips/sword.yml", kOld);
        form_.mainFile = "sword";
        form_.name = "new";
        form_.description = std::string(100000, 'x') + "\n";
    }

    // Saves while `fault` is in force; the notice must report a failure.
    EquipmentSave saveUnder(const std::function<void()>& fault, const std::function<void()>& undo) {
        platform::prepareProcess();
        fault();
        EquipmentSave save = saveEquipment(form_, catalogue_);
        undo();
        EXPECT_EQ(save.result, EquipmentSave::Result::WriteFailed);
        const std::string notice = messages::saveNotice(save);
        EXPECT_EQ(notice.substr(0, notice.find('\n')), "未成功写入");
        if (save.writeError) {
            EXPECT_NE(notice.find(save.writeError->reason), std::string::npos) << notice;
        }
        EXPECT_NE(notice.find(form_.mainFile + ".yml"), std::string::npos) << notice;
        return save;
    }

    void expectOldFileAlone() {
        EXPECT_EQ(testing::readBytes(catalogue_.l1 / "sword.yml"), kOld);
        EXPECT_THAT(testing::entryNames(catalogue_.l1), ::testing::ElementsAre("sword.yml"));
    }

    testing::TempFolder folder_;
    ContentCatalogue catalogue_;
    EquipmentFormTexts form_;
};

TEST_F(SaveFaults, TheFolderIsGone) {
    saveUnder([&] { fs::remove_all(catalogue_.l1); }, [] {});
    EXPECT_FALSE(fs::exists(catalogue_.l1));
}

TEST_F(SaveFaults, TheTargetNameIsAFolder) {
    folder_.makeFolder("Equips/taken.yml/inside");
    form_.mainFile = "taken";
    saveUnder([] {}, [] {});
    EXPECT_TRUE(fs::is_directory(catalogue_.l1 / "taken.yml" / "inside"));
    EXPECT_EQ(testing::readBytes(catalogue_.l1 / "sword.yml"), kOld);
    EXPECT_THAT(testing::entryNames(catalogue_.l1),
                ::testing::ElementsAre("sword.yml", "taken.yml"));
}

#ifndef _WIN32
TEST_F(SaveFaults, TheFileSizeLimitIsHit) {
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    const EquipmentSave save = saveUnder(
        [&] {
            rlimit small = saved;
            small.rlim_cur = 4096;
            ::setrlimit(RLIMIT_FSIZE, &small);
        },
        [&] { ::setrlimit(RLIMIT_FSIZE, &saved); });
    EXPECT_EQ(save.writeError->code, std::errc::file_too_large);
    expectOldFileAlone();
}

TEST_F(SaveFaults, TheTemporaryFileCannotBeCreated) {
    rlimit saved{};
    ::getrlimit(RLIMIT_NOFILE, &saved);
    const EquipmentSave save = saveUnder(
        [&] {
            // Every descriptor from the lowest free one up is refused.
            const int lowest = ::open("/dev/null", O_RDONLY);
            ::close(lowest);
            rlimit none = saved;
            none.rlim_cur = static_cast<rlim_t>(lowest);
            ::setrlimit(RLIMIT_NOFILE, &none);
        },
        [&] { ::setrlimit(RLIMIT_NOFILE, &saved); });
    EXPECT_EQ(save.writeError->code, std::errc::too_many_files_open);
    expectOldFileAlone();
}

TEST_F(SaveFaults, TheFolderIsAFile) {
    fs::remove_all(catalogue_.l1);
    folder_.write("Equips", "a file");
    saveUnder([] {}, [] {});
    EXPECT_EQ(testing::readBytes(catalogue_.l1), "a file");
}
#endif

} // namespace
} // namespace kestrune
