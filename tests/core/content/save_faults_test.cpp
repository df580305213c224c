// Saves that fail part way: the old file stays byte for byte, no temporary
// file is left, and the notice says why and where. The faults stop root too.
#include "equipment_kind.h"
#include "form_save.h"
#include "form_widgets.h"
#include "record_rewrite.h"
#include "resource_limits.h"
#include "temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <variant>

namespace kestrune {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kOld = "name: old\n";

class SaveFaults : public ::testing::Test {
protected:
    SaveFaults() {
        catalogue_.folder(ListId::Equipment) = folder_.makeFolder("Equips");
        catalogue_.names(ListId::Equipment) = {"新建装备", "sword"};
        folder_.write("Equips/sword.yml", kOld);
        form_.fileName() = "sword";
        testing::widgetText(form_, "inp1") = "new";
        testing::widgetText(form_, "text1") = std::string(100000, 'x') + "\n";
    }

    // Saves after `before`, while a `Fault` object lives; the notice must
    // report a failure.
    template <class Fault = std::monostate>
    testing::FormSave saveUnder(std::function<void()> before = {}) {
        platform::prepareProcess();
        if (before)
            before();
        // Builds the record once beforehand: the undefined-behaviour
        // sanitizer needs a file descriptor the first time it checks a type.
        (void)recordFromForm(form_);
        testing::FormSave save = [&] {
            [[maybe_unused]] const Fault fault{};
            return testing::saveForm(form_, catalogue_);
        }();
        EXPECT_EQ(save.result, testing::FormSave::Result::WriteFailed);
        const std::string notice = save.notice();
        EXPECT_EQ(notice.substr(0, notice.find('\n')), "未成功写入");
        if (save.writeError) {
            EXPECT_NE(notice.find(save.writeError->reason), std::string::npos) << notice;
        }
        EXPECT_NE(notice.find(form_.fileName() + ".yml"), std::string::npos) << notice;
        return save;
    }

    void expectOldFileAlone() {
        EXPECT_EQ(testing::readBytes(catalogue_.folder(ListId::Equipment) / "sword.yml"), kOld);
        EXPECT_THAT(testing::entryNames(catalogue_.folder(ListId::Equipment)),
                    ::testing::ElementsAre("sword.yml"));
    }

    testing::TempFolder folder_;
    ContentCatalogue catalogue_;
    FormTexts form_{equipmentKind()};
};

TEST_F(SaveFaults, TheFolderIsGone) {
    saveUnder([&] { fs::remove_all(catalogue_.folder(ListId::Equipment)); });
    EXPECT_FALSE(fs::exists(catalogue_.folder(ListId::Equipment)));
}

TEST_F(SaveFaults, TheTargetNameIsAFolder) {
    folder_.makeFolder("Equips/taken.yml/inside");
    form_.fileName() = "taken";
    saveUnder();
    EXPECT_TRUE(fs::is_directory(catalogue_.folder(ListId::Equipment) / "taken.yml" / "inside"));
    EXPECT_EQ(testing::readBytes(catalogue_.folder(ListId::Equipment) / "sword.yml"), kOld);
    EXPECT_THAT(testing::entryNames(catalogue_.folder(ListId::Equipment)),
                ::testing::ElementsAre("sword.yml", "taken.yml"));
}

#ifndef _WIN32
struct SmallFileSizeLimit : testing::ScopedFileSizeLimit {
    SmallFileSizeLimit() : ScopedFileSizeLimit(4096) {}
};

TEST_F(SaveFaults, TheFileSizeLimitIsHit) {
    const testing::FormSave save = saveUnder<SmallFileSizeLimit>();
    EXPECT_EQ(save.writeError->code, std::errc::file_too_large);
    expectOldFileAlone();
}

TEST_F(SaveFaults, TheTemporaryFileCannotBeCreated) {
    const testing::FormSave save = saveUnder<testing::ScopedNoFreeDescriptors>();
    EXPECT_EQ(save.writeError->code, std::errc::too_many_files_open);
    expectOldFileAlone();
}

TEST_F(SaveFaults, TheFolderIsAFile) {
    fs::remove_all(catalogue_.folder(ListId::Equipment));
    folder_.write("Equips", "a file");
    saveUnder();
    EXPECT_EQ(testing::readBytes(catalogue_.folder(ListId::Equipment)), "a file");
}
#endif

} // namespace
} // namespace kestrune
