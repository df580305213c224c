#include "common_words.h"
#include "system_errors.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <utility>

namespace kestrune {
namespace {

TEST(SystemErrors, TheCommonOnesAreInWordsWithTheSystemsTextKept) {
    using std::errc;
    const std::pair<errc, const char*> cases[] = {
        {errc::permission_denied, "没有权限"},
        {errc::operation_not_permitted, "没有权限"},
        {errc::no_space_on_device, "磁盘已满"},
        {errc::read_only_file_system, "文件系统是只读的"},
        {errc::filename_too_long, "文件名或路径太长"},
        {errc::no_such_file_or_directory, "找不到文件或文件夹"},
        {errc::is_a_directory, "这是一个文件夹"},
        {errc::not_a_directory, "路径中有一项不是文件夹"},
        {errc::too_many_symbolic_link_levels, "符号链接的层数过多"},
        {errc::too_many_links, "硬链接过多"},
        {errc::text_file_busy, "文件正被另一个程序使用"},
        {errc::device_or_resource_busy, "文件正被另一个程序使用"},
    };
    for (const auto& [code, words] : cases) {
        const std::error_code error = std::make_error_code(code);
        SCOPED_TRACE(error.message());
        EXPECT_EQ(messages::systemError(error, "System text"),
                  std::string(words) + "（System text）");
        EXPECT_EQ(messages::systemError(error, ""), words);
    }
    // Errors without words of the program's own keep the system's text.
    EXPECT_EQ(messages::systemError(std::make_error_code(errc::invalid_argument), "Invalid"),
              "Invalid");
}

#ifdef _WIN32
// The codes Windows itself gives, as the platform layer passes them on.
TEST(SystemErrors, WindowsCodesAreInWordsToo) {
    const std::pair<int, const char*> cases[] = {
        {5, "没有权限"},                // ERROR_ACCESS_DENIED
        {112, "磁盘已满"},              // ERROR_DISK_FULL
        {19, "文件系统是只读的"},       // ERROR_WRITE_PROTECT
        {206, "文件名或路径太长"},      // ERROR_FILENAME_EXCED_RANGE
        {2, "找不到文件或文件夹"},      // ERROR_FILE_NOT_FOUND
        {3, "找不到文件或文件夹"},      // ERROR_PATH_NOT_FOUND
        {1921, "符号链接的层数过多"},   // ERROR_CANT_RESOLVE_FILENAME
        {1142, "硬链接过多"},           // ERROR_TOO_MANY_LINKS
        {32, "文件正被另一个程序使用"}, // ERROR_SHARING_VIOLATION
        {33, "文件正被另一个程序使用"}, // ERROR_LOCK_VIOLATION
    };
    for (const auto& [value, words] : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(messages::systemError(std::error_code(value, std::system_category()), "x"),
                  std::string(words) + "（x）");
    }
}
#endif

TEST(SystemErrors, ReachTheNoticesOfAFailedReadAndWrite) {
    testing::TempFolder folder;
    const auto missing = folder.path() / "missing.yml";
    const auto read = yaml::readDocumentFile(missing);
    ASSERT_FALSE(read.ok());
    const std::string problem = messages::problemOf(read.error(), "YAML 文件");
    EXPECT_TRUE(problem.starts_with("无法打开文件：找不到文件或文件夹（")) << problem;

    const auto intoFolder = platform::writeFileAtomically(folder.makeFolder("taken.yml"), "x");
    ASSERT_FALSE(intoFolder.ok());
    EXPECT_TRUE(messages::writeFailureReason(intoFolder.error()).starts_with("这是一个文件夹（"))
        << messages::writeFailureReason(intoFolder.error());
}

} // namespace
} // namespace kestrune
