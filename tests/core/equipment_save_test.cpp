#include "equipment_save.h"
#include "temp_folder.h"
#include "user_messages.h"

#include <gtest/gtest.h>

namespace kestrune {
namespace {

namespace fs = std::filesystem;

class EquipmentSaving : public ::testing::Test {
protected:
    EquipmentSaving() {
        catalogue_.l1 = folder_.makeFolder("Equips");
        catalogue_.ll3 = {"新建装备", "sword"};
        form_.name = "剑";
        form_.reset = "true";
    }

    EquipmentSave save(std::string mainFile) {
        form_.mainFile = std::move(mainFile);
        return saveEquipment(form_, catalogue_);
    }

    testing::TempFolder folder_;
    ContentCatalogue catalogue_;
    EquipmentFormTexts form_;
};

TEST_F(EquipmentSaving, AListedNameIsOverwrittenAndANewNameCreated) {
    folder_.write("Equips/sword.yml", "old: file\n");
    const EquipmentSave existing = save("sword");
    EXPECT_EQ(existing.result, EquipmentSave::Result::Overwritten);
    EXPECT_EQ(messages::saveNotice(existing), "使用已有文件\n已覆盖内容");
    EXPECT_NE(testing::readBytes(catalogue_.l1 / "sword.yml").find("name: 剑\n"),
              std::string::npos);

    // The test is the list from start, case-sensitively, whatever is on disk.
    const EquipmentSave created = save("Sword");
    EXPECT_EQ(created.result, EquipmentSave::Result::Created);
    EXPECT_EQ(messages::saveNotice(created), "使用新建文件\n已创建并写入");
    EXPECT_EQ(created.file, catalogue_.l1 / "Sword.yml");
    EXPECT_EQ(save("Sword").result, EquipmentSave::Result::Created);

    EXPECT_EQ(save("新建装备").result, EquipmentSave::Result::Overwritten);
    EXPECT_TRUE(fs::exists(catalogue_.l1 / "新建装备.yml"));
}

TEST_F(EquipmentSaving, RefusesNamesThatCannotNameAFileInTheFolder) {
    for (const char* name :
         {"", "a", "剑", "../evil", "a/b", "a\\b", "x\ty", "a:b", "a*", "a?", "<x>", "a|b", "a\"b",
          "con", "NUL", "Com1", "lpt9.backup", "aux ", "COM\xC2\xB9"}) {
        SCOPED_TRACE(name);
        const EquipmentSave refused = save(name);
        EXPECT_EQ(refused.result, EquipmentSave::Result::BadName);
        EXPECT_EQ(messages::saveNotice(refused), "未成功写入\n请检查文件名");
    }
    EXPECT_TRUE(testing::entryNames(catalogue_.l1).empty());
    EXPECT_TRUE(testing::entryNames(folder_.path()) == std::vector<std::string>{"Equips"});

    for (const char* name : {"ab", "剑客", "console", "COM10", "a.b", " a ", "新建装备"})
        EXPECT_FALSE(checkFileName(name)) << name;
}

TEST_F(EquipmentSaving, ANameOfTheLongestLengthSaves) {
    const std::string longest(251, 'x'); // 255 bytes with ".yml"
    ASSERT_EQ(save(longest).result, EquipmentSave::Result::Created);
    EXPECT_EQ(testing::entryNames(catalogue_.l1), std::vector<std::string>{longest + ".yml"});
}

TEST_F(EquipmentSaving, AFailedWriteSaysWhyAndWhere) {
    folder_.makeFolder("Equips/taken.yml");
    const EquipmentSave failed = save("taken");
    ASSERT_EQ(failed.result, EquipmentSave::Result::WriteFailed);
    const std::string notice = messages::saveNotice(failed);
    EXPECT_EQ(notice.substr(0, notice.find('\n')), "未成功写入");
    EXPECT_NE(notice.find(failed.writeError->reason), std::string::npos);
    EXPECT_NE(notice.find("taken.yml"), std::string::npos);
}

} // namespace
} // namespace kestrune
