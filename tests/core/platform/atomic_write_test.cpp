#include "path_text.h"
#include "platform_file.h"
#include "resource_limits.h"
#include "temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace kestrune::platform {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

TEST(AtomicWrite, CreatesAndReplacesFilesLeavingNothingBehind) {
    testing::TempFolder folder;
    const fs::path target = folder.path() / pathFromUtf8("剑.yml");
    ASSERT_TRUE(writeFileAtomically(target, "first\n").ok());
    ASSERT_TRUE(writeFileAtomically(target, "second\n").ok());
    EXPECT_EQ(testing::readBytes(target), "second\n");
    EXPECT_THAT(testing::entryNames(folder.path()), ElementsAre("剑.yml"));
}

TEST(AtomicWrite, AFailureLeavesTheOldFileAndNoTemporaryFile) {
    testing::TempFolder folder;
    folder.makeFolder("taken.yml");
    const auto intoFolder = writeFileAtomically(folder.path() / "taken.yml", "x");
    ASSERT_FALSE(intoFolder.ok());
    EXPECT_EQ(intoFolder.error().path, folder.path() / "taken.yml");
    EXPECT_FALSE(intoFolder.error().reason.empty());

    const auto noFolder = writeFileAtomically(folder.path() / "gone" / "a.yml", "x");
    ASSERT_FALSE(noFolder.ok());
    EXPECT_EQ(noFolder.error().code, std::errc::no_such_file_or_directory);
    EXPECT_THAT(testing::entryNames(folder.path()), ElementsAre("taken.yml"));
}

#ifndef _WIN32
TEST(AtomicWrite, KeepsTheOldFilesPermissionsAndWritesThroughLinks) {
    testing::TempFolder folder;
    const fs::path real = folder.write("real.yml", "old\n");
    ::chmod(real.c_str(), 0640);
    fs::create_symlink(real, folder.path() / "link.yml");

    ASSERT_TRUE(writeFileAtomically(folder.path() / "link.yml", "new\n").ok());
    EXPECT_TRUE(fs::is_symlink(folder.path() / "link.yml"));
    EXPECT_EQ(testing::readBytes(real), "new\n");
    struct stat status {};
    ::stat(real.c_str(), &status);
    EXPECT_EQ(status.st_mode & 0777, 0640u);
}
#endif

#ifndef _WIN32
// The file size limit stops root as well, mid-write.
TEST(AtomicWrite, AWriteThatFailsMidwayLeavesTheOldFileIntact) {
    prepareProcess();
    testing::TempFolder folder;
    const fs::path target = folder.write("a.yml", "old\n");
    const auto result = [&] {
        const testing::ScopedFileSizeLimit limit(1024);
        return writeFileAtomically(target, std::string(4096, 'x'));
    }();

    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().code, std::errc::file_too_large);
    EXPECT_EQ(testing::readBytes(target), "old\n");
    EXPECT_THAT(testing::entryNames(folder.path()), ElementsAre("a.yml"));
}
#endif

TEST(ReadFile, RefusesFoldersAndFilesPastTheLimit) {
    testing::TempFolder folder;
    const fs::path file = folder.write("a.yml", "12345");
    EXPECT_EQ(readFile(file, 5).value(), "12345");
    EXPECT_EQ(readFile(file, 4).error().code, std::errc::file_too_large);
    EXPECT_EQ(readFile(folder.path(), 100).error().code, std::errc::is_a_directory);
}

} // namespace
} // namespace kestrune::platform
