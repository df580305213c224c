// What the safe write keeps of the file it replaces, what it refuses to
// replace, and the temporary files it leaves when killed. Meant to hold for
// root as well: the refusals are the program's, not the system's.
#include "platform_file.h"
#include "temp_folder.h"
#include "wine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kestrune::platform {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

struct RefusedCase {
    const char* name;
    FileError::Refusal refusal;
    std::function<void(const testing::TempFolder&, const fs::path&)> prepare;
};

TEST(SafeWrite, RefusesReadOnlyFilesAndFilesWithOtherHardLinks) {
    const RefusedCase cases[] = {
        {"read-only", FileError::Refusal::ReadOnly,
         [](const testing::TempFolder&, const fs::path& target) {
             testing::makeReadOnly(target, true);
         }},
        {"hard link", FileError::Refusal::SeveralLinks,
         [](const testing::TempFolder& folder, const fs::path& target) {
             fs::create_hard_link(target, folder.path() / "other.yml");
         }},
    };
    for (const RefusedCase& row : cases) {
        SCOPED_TRACE(row.name);
        testing::TempFolder folder;
        const fs::path target = folder.write("a.yml", "old\n");
        row.prepare(folder, target);
        const std::vector<std::string> before = testing::entryNames(folder.path());
        const auto result = writeFileAtomically(target, "new\n");
        testing::makeReadOnly(target, false); // so that the folder can go

        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().refusal, row.refusal);
        EXPECT_EQ(result.error().code, std::errc::permission_denied);
        EXPECT_EQ(result.error().path, target);
        EXPECT_EQ(testing::readBytes(target), "old\n");
        EXPECT_THAT(testing::entryNames(folder.path()), ElementsAreArray(before));
    }
}

#ifndef _WIN32
TEST(SafeWrite, KeepsTheOwnerGroupAndModeOfTheFileItReplaces) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to another user";
    testing::TempFolder folder;
    const fs::path target = folder.write("a.yml", "old\n");
    ASSERT_EQ(::chown(target.c_str(), 4321, 8765), 0);
    ASSERT_EQ(::chmod(target.c_str(), 02640), 0);
    ASSERT_TRUE(writeFileAtomically(target, "new\n").ok());
    struct stat status {};
    ASSERT_EQ(::stat(target.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, 4321u);
    EXPECT_EQ(status.st_gid, 8765u);
    EXPECT_EQ(status.st_mode & 07777, 02640u);
    EXPECT_EQ(testing::readBytes(target), "new\n");
}
#endif

TEST(SafeWrite, KnowsItsTemporaryFilesByTheirExactName) {
    EXPECT_EQ(
        temporaryTargetName(temporarySibling("x/a.yml", "0123456789abcdef").filename().string()),
        "a.yml");
    EXPECT_EQ(temporaryTargetName(".a.b.yml.fedcba9876543210.tmp"), "a.b.yml");
    for (const char* other :
         {"a.yml.0123456789abcdef.tmp", ".a.yml.0123456789ABCDEF.tmp", ".a.yml.0123456789abcde.tmp",
          ".a.yml0123456789abcdef.tmp", ".a.yml.0123456789abcdef.tmp.yml", "..0123456789abcdef.tmp",
          ".a.yml.0123456789abcdefg.tmp", ".a.yml.tmp"}) {
        SCOPED_TRACE(other);
        EXPECT_EQ(temporaryTargetName(other), std::nullopt);
    }
}

TEST(SafeWrite, RemovesOnlyItsOwnStaleTemporaryFilesOfTheSameFile) {
    testing::TempFolder folder;
    const fs::path target = folder.write("a.yml", "a\n");
    const auto made = [&](const char* name, std::chrono::minutes age) {
        const fs::path file = folder.write(name, "left\n");
        fs::last_write_time(file, fs::file_time_type::clock::now() - age);
    };
    made(".a.yml.00000000000000aa.tmp", std::chrono::minutes(10));  // stale: goes
    made(".a.yml.00000000000000bb.tmp", std::chrono::minutes(-10)); // newer than the save
    made(".b.yml.00000000000000cc.tmp", std::chrono::minutes(10));  // another file's
    made(".a.yml.00000000000000dd.bak", std::chrono::minutes(10));  // not the pattern
    made("a.yml.00000000000000ee.tmp", std::chrono::minutes(10));   // not the pattern
    EXPECT_EQ(removeStaleTemporaries(target, fs::file_time_type::clock::now()), 1u);
    EXPECT_THAT(testing::entryNames(folder.path()),
                ElementsAre(".a.yml.00000000000000bb.tmp", ".a.yml.00000000000000dd.bak",
                            ".b.yml.00000000000000cc.tmp", "a.yml", "a.yml.00000000000000ee.tmp"));
}

TEST(SafeWrite, CreatesFoldersAndRefusesAFileInTheirWay) {
    testing::TempFolder folder;
    ASSERT_TRUE(createFolders(folder.path() / "a" / "b" / "c").ok());
    EXPECT_TRUE(fs::is_directory(folder.path() / "a" / "b" / "c"));
    EXPECT_TRUE(createFolders(folder.path() / "a" / "b").ok());
    folder.write("file", "x");
    const auto blocked = createFolders(folder.path() / "file" / "d");
    ASSERT_FALSE(blocked.ok());
    EXPECT_FALSE(blocked.error().reason.empty());
}

#ifdef _WIN32
// A scanner or the indexer holds the new file for a moment: the write waits
// for it, for about a second, instead of failing at once.
TEST(SafeWrite, WaitsForAFileHeldOpenForAMoment) {
    testing::TempFolder folder;
    const fs::path target = folder.write("a.yml", "old\n");
    const HANDLE held = ::CreateFileW(target.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ::CloseHandle(held);
    });
    const auto result = writeFileAtomically(target, "new\n");
    release.join();
    ASSERT_TRUE(result.ok()) << result.error().reason;
    EXPECT_EQ(testing::readBytes(target), "new\n");
    EXPECT_EQ(::GetFileAttributesW(target.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
    std::vector<std::string> names = testing::entryNames(folder.path());
    if (testing::runningUnderWine()) // Wine's ReplaceFileW leaves "rf….tmp" files of its own
        std::erase_if(names, [](const std::string& name) {
            return name.starts_with("rf") && name.ends_with(".tmp");
        });
    EXPECT_THAT(names, ElementsAre("a.yml"));
}

// Reading does not stop another program from replacing the file.
TEST(SafeWrite, ReadsLetOthersDeleteTheFile) {
    testing::TempFolder folder;
    const fs::path target = folder.write("a.yml", "a\n");
    const HANDLE open = ::CreateFileW(target.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(open, INVALID_HANDLE_VALUE);
    const auto read = readFile(target, 100);
    ::CloseHandle(open);
    ASSERT_TRUE(read.ok()) << read.error().reason;
    EXPECT_EQ(read.value(), "a\n");
}
#endif

} // namespace
} // namespace kestrune::platform
