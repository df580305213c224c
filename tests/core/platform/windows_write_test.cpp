// The safe write where Windows differs: paths relative to the current folder
// and past the old limit of 260 characters, attributes instead of
// permissions, files that another program holds open.
#include "platform_file.h"
#include "temp_folder.h"
#include "wine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace kestrune::platform {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

// As `kestrune format --write` is given them.
TEST(SafeWrite, ReplacesAFileNamedRelativeToTheCurrentFolder) {
    testing::TempFolder folder;
    const fs::path before = fs::current_path();
    fs::current_path(folder.path());
    const auto created = writeFileAtomically("a.yml", "old\n");
    const auto replaced = writeFileAtomically("a.yml", "new\n");
    const auto read = readFile("a.yml", 100);
    fs::current_path(before);

    EXPECT_TRUE(created.ok()) << created.error().reason;
    EXPECT_TRUE(replaced.ok()) << replaced.error().reason;
    ASSERT_TRUE(read.ok()) << read.error().reason;
    EXPECT_EQ(read.value(), "new\n");
    EXPECT_THAT(testing::entryNames(folder.path()), ElementsAre("a.yml"));
}

// A name of 255 characters below the temporary folder: longer than Windows
// takes a plain path.
TEST(SafeWrite, WritesAndReadsPathsPastTheOldWindowsLimit) {
    testing::TempFolder folder;
    const std::string name(251, 'x');
    const fs::path target = folder.path() / (name + ".yml");
    ASSERT_GT(target.native().size(), 260u);
    const auto created = writeFileAtomically(target, "old\n");
    ASSERT_TRUE(created.ok()) << created.error().reason;
    const auto replaced = writeFileAtomically(target, "new\n");
    ASSERT_TRUE(replaced.ok()) << replaced.error().reason;
    const auto read = readFile(target, 100);
    ASSERT_TRUE(read.ok()) << read.error().reason;
    EXPECT_EQ(read.value(), "new\n");
    const auto listing = listFolder(folder.path(), ".yml");
    ASSERT_TRUE(listing.ok());
    EXPECT_THAT(listing->names, ElementsAre(name));
}

#ifdef _WIN32
DWORD attributesOf(const fs::path& path) {
    return ::GetFileAttributesW(path.c_str());
}

TEST(SafeWrite, KeepsTheAttributesOfTheFileItReplaces) {
    testing::TempFolder folder;
    const fs::path target = folder.write("a.yml", "old\n");
    constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    ASSERT_TRUE(::SetFileAttributesW(target.c_str(), kKept));
    ASSERT_TRUE(writeFileAtomically(target, "new\n").ok());
    EXPECT_EQ(testing::readBytes(target), "new\n");
    EXPECT_EQ(attributesOf(target) & kKept, kKept);

    // A new file has none of them.
    ASSERT_TRUE(writeFileAtomically(folder.path() / "b.yml", "b\n").ok());
    EXPECT_EQ(attributesOf(folder.path() / "b.yml") & kKept, 0u);
    EXPECT_THAT(testing::entryNames(folder.path()), ElementsAre("a.yml", "b.yml"));
}

TEST(SafeWrite, RefusesAReadOnlyFileAndLeavesItAsItWas) {
    testing::TempFolder folder;
    const fs::path target = folder.write("a.yml", "old\n");
    ASSERT_TRUE(::SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY));
    const auto result = writeFileAtomically(target, "new\n");
    const DWORD attributes = attributesOf(target);
    ::SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL); // so that the folder goes

    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().code, std::errc::permission_denied);
    EXPECT_FALSE(result.error().reason.empty());
    EXPECT_EQ(testing::readBytes(target), "old\n");
    EXPECT_NE(attributes & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_THAT(testing::entryNames(folder.path()), ElementsAre("a.yml"));
}

// Another program holds the file open without letting it be deleted, as
// many do while they show a file: the write fails and changes nothing.
TEST(SafeWrite, AFileHeldOpenElsewhereIsLeftAsItWas) {
    testing::TempFolder folder;
    const fs::path target = folder.write("a.yml", "old\n");
    const HANDLE held = ::CreateFileW(target.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const auto result = writeFileAtomically(target, "new\n");
    ::CloseHandle(held);

    ASSERT_FALSE(result.ok());
    EXPECT_FALSE(result.error().reason.empty());
    EXPECT_EQ(testing::readBytes(target), "old\n");
    std::vector<std::string> names = testing::entryNames(folder.path());
    // Wine's ReplaceFileW leaves a file "rf….tmp" of its own there; Windows'
    // does not.
    if (testing::runningUnderWine())
        std::erase_if(names, [](const std::string& name) {
            return name.starts_with("rf") && name.ends_with(".tmp");
        });
    EXPECT_THAT(names, ElementsAre("a.yml"));
}
#endif

} // namespace
} // namespace kestrune::platform
