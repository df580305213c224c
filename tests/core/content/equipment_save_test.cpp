#include "equipment_kind.h"
#include "form_save.h"
#include "form_widgets.h"
#include "line_breaks.h"
#include "path_text.h"
#include "record_rewrite.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kestrune {
namespace {

namespace fs = std::filesystem;

class EquipmentSaving : public ::testing::Test {
protected:
    EquipmentSaving() {
        catalogue_.folder(ListId::Equipment) = folder_.makeFolder("Equips");
        catalogue_.names(ListId::Equipment) = {"新建装备", "sword"};
        testing::widgetText(form_, "inp1") = "剑";
        testing::widgetText(form_, "cbb2") = "true";
    }

    testing::FormSave save(std::string mainFile) {
        form_.fileName() = std::move(mainFile);
        return testing::saveForm(form_, catalogue_);
    }

    const std::filesystem::path& equipmentFolder() const {
        return catalogue_.folder(ListId::Equipment);
    }

    testing::TempFolder folder_;
    ContentCatalogue catalogue_;
    FormTexts form_{equipmentKind()};
};

TEST_F(EquipmentSaving, AListedNameIsOverwrittenAndANewNameCreated) {
    folder_.write("Equips/sword.yml", "old: file\n");
    const testing::FormSave existing = save("sword");
    EXPECT_EQ(existing.result, testing::FormSave::Result::Overwritten);
    EXPECT_EQ(existing.notice(), "使用已有文件\n已覆盖内容");
    EXPECT_NE(testing::readBytes(equipmentFolder() / "sword.yml")
                  .find(testing::platformLines("name: 剑\n")),
              std::string::npos);

    // The test is the list from start, whatever is on disk.
    const testing::FormSave created = save("Spear");
    EXPECT_EQ(created.result, testing::FormSave::Result::Created);
    EXPECT_EQ(created.notice(), "使用新建文件\n已创建并写入");
    EXPECT_EQ(created.file, equipmentFolder() / "Spear.yml");
    EXPECT_EQ(save("Spear").result, testing::FormSave::Result::Created);

    // A name in another case is the file Windows would write: the existing one.
    const testing::FormSave sameFile = save("SWORD");
    EXPECT_EQ(sameFile.result, testing::FormSave::Result::Overwritten);
    EXPECT_EQ(sameFile.file, equipmentFolder() / "sword.yml");
    const auto names = testing::entryNames(equipmentFolder());
    EXPECT_EQ(std::count(names.begin(), names.end(), "SWORD.yml"), 0);

    EXPECT_EQ(save("新建装备").result, testing::FormSave::Result::Overwritten);
    EXPECT_TRUE(fs::exists(equipmentFolder() / pathFromUtf8("新建装备.yml")));
}

TEST_F(EquipmentSaving, RefusesNamesThatCannotNameAFileInTheFolderAndSaysWhichRule) {
    constexpr std::string_view kShort = "名称至少需要 2 个字符";
    constexpr std::string_view kSpace = "名称不能以空白开头或结尾";
    const auto repeated = [](std::string_view piece, std::size_t times) {
        std::string text;
        for (std::size_t i = 0; i < times; ++i)
            text += piece;
        return text;
    };
    const std::pair<std::string, std::string> cases[] = {
        {"", std::string(kShort)},
        {"a", std::string(kShort)},
        {"剑", std::string(kShort)},
        {"../evil", "名称不能含有路径分隔符 “/”"},
        {"a/b", "名称不能含有路径分隔符 “/”"},
        {"a\\b", "名称不能含有路径分隔符 “\\”"},
        {"x\ty", "名称含有控制字符 U+0009"},
        {"a\xC2\x85"
         "b",
         "名称含有控制字符 U+0085"},
        {"ab\x7F", "名称含有控制字符 U+007F"},
        {"剑\xC2\x9F", "名称含有控制字符 U+009F"},
        {"a:b", "名称含有 Windows 不允许的字符 “:”"},
        {"a*", "名称含有 Windows 不允许的字符 “*”"},
        {"a?", "名称含有 Windows 不允许的字符 “?”"},
        {"<x>", "名称含有 Windows 不允许的字符 “<”"},
        {"a|b", "名称含有 Windows 不允许的字符 “|”"},
        {"a\"b", "名称含有 Windows 不允许的字符 “\"”"},
        {"con", "“con” 是 Windows 的设备名"},
        {"NUL", "“NUL” 是 Windows 的设备名"},
        {"Com1", "“Com1” 是 Windows 的设备名"},
        {"lpt9.backup", "“lpt9” 是 Windows 的设备名"},
        {"CON .yml", "“CON” 是 Windows 的设备名"},
        {"COM\xC2\xB9", "“COM\xC2\xB9” 是 Windows 的设备名"},
        {"aux ", std::string(kSpace)},
        {"  ", std::string(kSpace)},
        {" a ", std::string(kSpace)},
        {" ab", std::string(kSpace)},
        {"ab ", std::string(kSpace)},
        {"\xE3\x80\x80剑客", std::string(kSpace)},
        {std::string(252, 'x'), "名称太长（最多 251 个字符）"},
        // 251 bytes hold 80 ASCII letters and 57 characters of three bytes.
        {std::string(80, 'x') + repeated("剑", 70), "名称太长（最多 137 个字符）"},
        // Four bytes and two UTF-16 units each.
        {repeated("\xF0\x9F\x97\xA1", 63), "名称太长（最多 62 个字符）"},
    };
    for (const auto& [name, why] : cases) {
        SCOPED_TRACE(name);
        const testing::FormSave refused = save(name);
        EXPECT_EQ(refused.result, testing::FormSave::Result::BadName);
        EXPECT_EQ(refused.notice(), "未成功写入\n" + why);
    }
    EXPECT_TRUE(testing::entryNames(equipmentFolder()).empty());
    EXPECT_TRUE(testing::entryNames(folder_.path()) == std::vector<std::string>{"Equips"});

    for (const char* name : {"ab", "剑客", "console", "COM10", "a.b", "a b", "新建装备"})
        EXPECT_FALSE(checkFileName(name)) << name;
    EXPECT_FALSE(checkFileName(repeated("剑", 83)));
    EXPECT_FALSE(checkFileName(repeated("\xF0\x9F\x97\xA1", 62)));
}

TEST_F(EquipmentSaving, ANameOfTheLongestLengthSaves) {
    const std::string longest(251, 'x'); // 255 bytes with ".yml"
    ASSERT_EQ(save(longest).result, testing::FormSave::Result::Created);
    EXPECT_EQ(testing::entryNames(equipmentFolder()), std::vector<std::string>{longest + ".yml"});
}

TEST_F(EquipmentSaving, AFailedWriteSaysWhyAndWhere) {
    folder_.makeFolder("Equips/taken.yml");
    const testing::FormSave failed = save("taken");
    ASSERT_EQ(failed.result, testing::FormSave::Result::WriteFailed);
    const std::string notice = failed.notice();
    EXPECT_EQ(notice.substr(0, notice.find('\n')), "未成功写入");
    EXPECT_NE(notice.find(failed.writeError->reason), std::string::npos);
    EXPECT_NE(notice.find("taken.yml"), std::string::npos);
}

} // namespace
} // namespace kestrune
