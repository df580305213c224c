// The safe write in two steps, for a change to several files: what is
// refused before anything is written, what a prepared replacement leaves
// until it is committed or discarded; and the lock that keeps a second
// process off a module while one changes it.
#include "platform_file.h"
#include "resource_limits.h"
#include "temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace kestrune::platform {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

#ifdef _WIN32
bool isHidden(const fs::path& file) {
    return (::GetFileAttributesW(file.c_str()) & FILE_ATTRIBUTE_HIDDEN) != 0;
}
#else
unsigned modeOf(const fs::path& file) {
    struct stat status {};
    return ::stat(file.c_str(), &status) == 0 ? status.st_mode & 07777 : 0u;
}
#endif

// `names` with `name` added, sorted, as entryNames() gives them.
std::vector<std::string> with(std::vector<std::string> names, const std::string& name) {
    if (std::find(names.begin(), names.end(), name) == names.end())
        names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

// The file a.yml of a fresh folder, as each case finds it: `make` sets the
// folder up and gives the path to write (a.yml itself, or a link to it).
struct Scene {
    const char* name;
    bool exists;
    std::function<fs::path(const testing::TempFolder&)> make;
};

fs::path existingFile(const testing::TempFolder& folder) {
    const fs::path file = folder.write("a.yml", "old\n");
#ifndef _WIN32
    ::chmod(file.c_str(), 0640);
#endif
    return file;
}

const Scene kScenes[] = {
    {"existing file", true, existingFile},
    {"new file", false, [](const testing::TempFolder& folder) { return folder.path() / "a.yml"; }},
#ifndef _WIN32
    {"link to an existing file", true,
     [](const testing::TempFolder& folder) {
         fs::create_symlink(existingFile(folder), folder.path() / "link.yml");
         return folder.path() / "link.yml";
     }},
#endif
};

TEST(Replacement, PreparedContentWaitsBesideTheFileUntilCommitted) {
    for (const Scene& scene : kScenes) {
        SCOPED_TRACE(scene.name);
        testing::TempFolder folder;
        const fs::path written = scene.make(folder);
        const fs::path file = folder.path() / "a.yml";
        const std::vector<std::string> before = testing::entryNames(folder.path());

        const auto prepared = prepareReplacement(written, "new\n");
        ASSERT_TRUE(prepared.ok()) << prepared.error().reason;
        const fs::path& temporary = prepared->temporary;
        EXPECT_EQ(temporary.parent_path(), prepared->target.parent_path());
        EXPECT_EQ(temporaryTargetName(temporary.filename().string()), "a.yml");
        EXPECT_EQ(testing::readBytes(temporary), "new\n");
        EXPECT_EQ(fs::exists(file), scene.exists);
        if (scene.exists) {
            EXPECT_EQ(testing::readBytes(file), "old\n");
        }
#ifdef _WIN32
        EXPECT_TRUE(isHidden(temporary));
#else
        if (scene.exists) {
            EXPECT_EQ(modeOf(temporary), 0640u);
        }
#endif

        const auto committed = commitReplacement(prepared.value());
        ASSERT_TRUE(committed.ok()) << committed.error().reason;
        EXPECT_EQ(testing::readBytes(file), "new\n");
        EXPECT_TRUE(fs::equivalent(prepared->target, file));
        EXPECT_FALSE(fs::exists(temporary));
        EXPECT_EQ(testing::entryNames(folder.path()), with(before, "a.yml"));
#ifdef _WIN32
        EXPECT_FALSE(isHidden(file));
#else
        if (scene.exists) {
            EXPECT_EQ(modeOf(file), 0640u);
        }
        EXPECT_EQ(fs::is_symlink(written), written != file);
#endif
    }
}

TEST(Replacement, ADiscardedReplacementLeavesTheFileAsItWas) {
    for (const Scene& scene : kScenes) {
        SCOPED_TRACE(scene.name);
        testing::TempFolder folder;
        const fs::path written = scene.make(folder);
        const std::vector<std::string> before = testing::entryNames(folder.path());
        const auto prepared = prepareReplacement(written, "new\n");
        ASSERT_TRUE(prepared.ok()) << prepared.error().reason;
        discardReplacement(prepared.value());
        EXPECT_THAT(testing::entryNames(folder.path()), ElementsAreArray(before));
        if (scene.exists) {
            EXPECT_EQ(testing::readBytes(folder.path() / "a.yml"), "old\n");
        }
    }
}

// Between the two steps the file may change hands: the commit is one step
// all the same, and the new content takes the name.
TEST(Replacement, ACommitTakesTheNameFromWhateverHoldsItByThen) {
    const std::pair<const char*, std::function<void(const testing::TempFolder&)>> cases[] = {
        {"replaced by another file",
         [](const testing::TempFolder& folder) {
             fs::rename(folder.write("other.yml", "other\n"), folder.path() / "a.yml");
         }},
        {"removed", [](const testing::TempFolder& folder) { fs::remove(folder.path() / "a.yml"); }},
    };
    for (const auto& [name, meanwhile] : cases) {
        SCOPED_TRACE(name);
        testing::TempFolder folder;
        const fs::path file = folder.write("a.yml", "old\n");
        const auto prepared = prepareReplacement(file, "new\n");
        ASSERT_TRUE(prepared.ok()) << prepared.error().reason;
        meanwhile(folder);
        const auto committed = commitReplacement(prepared.value());
        ASSERT_TRUE(committed.ok()) << committed.error().reason;
        EXPECT_EQ(testing::readBytes(file), "new\n");
        EXPECT_THAT(testing::entryNames(folder.path()), ElementsAre("a.yml"));
    }
}

TEST(Replacement, AFailedCommitKeepsTheNewContentForAnotherTry) {
    testing::TempFolder folder;
    const fs::path file = folder.write("a.yml", "old\n");
    const auto prepared = prepareReplacement(file, "new\n");
    ASSERT_TRUE(prepared.ok()) << prepared.error().reason;
    fs::remove(file);
    folder.makeFolder("a.yml/inside");

    const auto blocked = commitReplacement(prepared.value());
    ASSERT_FALSE(blocked.ok());
    EXPECT_EQ(blocked.error().code, std::errc::is_a_directory);
    EXPECT_EQ(blocked.error().path, prepared->target);
    EXPECT_TRUE(fs::is_directory(file / "inside"));
    EXPECT_EQ(testing::readBytes(prepared->temporary), "new\n");

    fs::remove_all(file);
    const auto retried = commitReplacement(prepared.value());
    ASSERT_TRUE(retried.ok()) << retried.error().reason;
    EXPECT_EQ(testing::readBytes(file), "new\n");
    EXPECT_THAT(testing::entryNames(folder.path()), ElementsAre("a.yml"));
}

// What writeRefusal() finds, prepareReplacement() and writeFileAtomically()
// refuse alike, before they write anything.
TEST(Replacement, RefusalsAreFoundBeforeAnythingIsWritten) {
    struct Case {
        const char* name;
        // Makes the scene around a.yml and gives the path to write.
        std::function<fs::path(const testing::TempFolder&)> make;
        std::optional<std::errc> code; // nothing: the write goes ahead
        FileError::Refusal refusal = FileError::Refusal::None;
    };
    using Refusal = FileError::Refusal;
    const auto file = [](const testing::TempFolder& folder) {
        return folder.write("a.yml", "old\n");
    };
    const auto readOnly = [file](const testing::TempFolder& folder) {
        const fs::path made = file(folder);
        testing::makeReadOnly(made, true);
        return made;
    };
    const Case cases[] = {
        {"writable file", file, std::nullopt},
        {"missing file", [](const testing::TempFolder& folder) { return folder.path() / "a.yml"; },
         std::nullopt},
        {"read-only file", readOnly, std::errc::permission_denied, Refusal::ReadOnly},
        {"file with two hard links",
         [file](const testing::TempFolder& folder) {
             const fs::path made = file(folder);
             fs::create_hard_link(made, folder.path() / "b.yml");
             return made;
         },
         std::errc::permission_denied, Refusal::SeveralLinks},
        {"folder", [](const testing::TempFolder& folder) { return folder.makeFolder("a.yml"); },
         std::errc::is_a_directory},
#ifndef _WIN32
        {"link to a read-only file",
         [readOnly](const testing::TempFolder& folder) {
             fs::create_symlink(readOnly(folder), folder.path() / "link.yml");
             return folder.path() / "link.yml";
         },
         std::errc::permission_denied, Refusal::ReadOnly},
        {"link to nowhere",
         [](const testing::TempFolder& folder) {
             fs::create_symlink(folder.path() / "gone.yml", folder.path() / "link.yml");
             return folder.path() / "link.yml";
         },
         std::errc::no_such_file_or_directory},
#endif
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        testing::TempFolder folder;
        const fs::path written = row.make(folder);
        const fs::path file = folder.path() / "a.yml";
        const std::vector<std::string> before = testing::entryNames(folder.path());
        const std::optional<FileError> refusal = writeRefusal(written);
        const auto prepared = prepareReplacement(written, "new\n");
        const auto write = writeFileAtomically(written, "new\n");
        const bool wasFile = fs::is_regular_file(file);
        if (wasFile)
            testing::makeReadOnly(file, false); // so that the folder can go

        if (!row.code) {
            EXPECT_FALSE(refusal.has_value()) << refusal->reason;
            ASSERT_TRUE(prepared.ok()) << prepared.error().reason;
            discardReplacement(prepared.value());
            EXPECT_TRUE(write.ok()) << write.error().reason;
            EXPECT_EQ(testing::readBytes(file), "new\n");
            continue;
        }
        ASSERT_TRUE(refusal.has_value());
        EXPECT_EQ(refusal->code, *row.code);
        EXPECT_EQ(refusal->refusal, row.refusal);
        EXPECT_EQ(refusal->path, written);
        EXPECT_FALSE(refusal->reason.empty());
        ASSERT_FALSE(prepared.ok());
        ASSERT_FALSE(write.ok());
        for (const FileError& error : {prepared.error(), write.error()}) {
            EXPECT_EQ(error.code, refusal->code);
            EXPECT_EQ(error.refusal, refusal->refusal);
            EXPECT_EQ(error.path, refusal->path);
        }
        EXPECT_THAT(testing::entryNames(folder.path()), ElementsAreArray(before));
        if (wasFile) {
            EXPECT_EQ(testing::readBytes(file), "old\n");
        }
    }
}

TEST(Replacement, AFailedPrepareLeavesNothingBehind) {
    struct Case {
        const char* name;
        const char* file;
        std::errc code;
        std::function<Expected<PreparedReplacement, FileError>(const fs::path&)> prepare;
    };
    const auto plain = [](const fs::path& file) { return prepareReplacement(file, "new\n"); };
    const Case cases[] = {
        {"missing folder", "gone/a.yml", std::errc::no_such_file_or_directory, plain},
#ifndef _WIN32
        // The file size limit stops root as well, midway.
        {"file size limit", "a.yml", std::errc::file_too_large,
         [](const fs::path& file) {
             prepareProcess();
             const testing::ScopedFileSizeLimit limit(1024);
             return prepareReplacement(file, std::string(4096, 'x'));
         }},
        {"no free descriptors", "a.yml", std::errc::too_many_files_open,
         [](const fs::path& file) {
             const testing::ScopedNoFreeDescriptors limit;
             return prepareReplacement(file, "new\n");
         }},
#endif
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        testing::TempFolder folder;
        folder.write("a.yml", "old\n");
        const fs::path file = folder.path() / row.file;
        const auto prepared = row.prepare(file);
        ASSERT_FALSE(prepared.ok());
        EXPECT_EQ(prepared.error().code, row.code);
        EXPECT_EQ(prepared.error().path, file);
        EXPECT_THAT(testing::entryNames(folder.path()), ElementsAre("a.yml"));
        EXPECT_EQ(testing::readBytes(folder.path() / "a.yml"), "old\n");
    }
}

// A second holder is refused at once, in this process as in another, and
// the file goes with the lock.
TEST(ExclusiveLock, IsHeldByOneHolderAtATime) {
    testing::TempFolder folder;
    const fs::path file = folder.path() / "module.lock";
    auto first = ExclusiveLock::tryAcquire(file);
    ASSERT_TRUE(first.ok()) << first.error().reason;
    EXPECT_TRUE(fs::exists(file));
    {
        const ExclusiveLock held = std::move(first).value();
        // Opening and closing the file elsewhere (as a reader would) must
        // not let go of the lock.
        (void)readFile(file, 100);
        const auto second = ExclusiveLock::tryAcquire(file);
        ASSERT_FALSE(second.ok());
        EXPECT_EQ(meaningOf(second.error().code), ErrorMeaning::InUse) << second.error().reason;
        EXPECT_EQ(second.error().path, file);
    }
    EXPECT_THAT(testing::entryNames(folder.path()), ElementsAre());
    const auto third = ExclusiveLock::tryAcquire(file);
    ASSERT_TRUE(third.ok()) << third.error().reason;
}

#ifndef _WIN32
TEST(ExclusiveLock, IsFreeOnceAKilledHoldersProcessIsGone) {
    testing::TempFolder folder;
    const fs::path file = folder.path() / "module.lock";
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const auto lock = ExclusiveLock::tryAcquire(file);
        const char taken = lock.ok() ? '1' : '0';
        (void)::write(ready[1], &taken, 1);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char taken = 0;
    const bool told = ::read(ready[0], &taken, 1) == 1;
    ::close(ready[0]);
    const auto whileHeld = ExclusiveLock::tryAcquire(file);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);

    ASSERT_TRUE(told && taken == '1');
    ASSERT_FALSE(whileHeld.ok());
    EXPECT_EQ(meaningOf(whileHeld.error().code), ErrorMeaning::InUse);
    const auto afterwards = ExclusiveLock::tryAcquire(file);
    EXPECT_TRUE(afterwards.ok()) << afterwards.error().reason;
}

// Processes that take and leave the lock as fast as they can never hold it
// together, though each holder removes the file that the next ones open.
TEST(ExclusiveLock, KeepsRacingProcessesApart) {
    testing::TempFolder folder;
    const fs::path file = folder.path() / "module.lock";
    const fs::path inside = folder.path() / "holder";
    constexpr int kProcesses = 4;
    constexpr int kRounds = 3000;
    std::vector<pid_t> children;
    for (int process = 0; process < kProcesses; ++process) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int held = 0;
            for (int round = 0; round < kRounds; ++round) {
                const auto lock = ExclusiveLock::tryAcquire(file);
                if (!lock.ok())
                    continue;
                ++held;
                // Only one holder can make this file at a time.
                const int marker = ::open(inside.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
                if (marker < 0)
                    ::_exit(2);
                ::close(marker);
                ::unlink(inside.c_str());
            }
            ::_exit(held > 0 ? 0 : 1);
        }
        children.push_back(child);
    }
    int holders = 0;
    for (const pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_NE(WEXITSTATUS(status), 2) << "two holders at once";
        holders += WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 1 : 0;
    }
    EXPECT_GE(holders, 1);
}

// A holder lets go only of what is its own: not the lock of the process it
// was forked from, nor the file of a holder that came after the lock file
// was removed from under it.
TEST(ExclusiveLock, ReleasesOnlyItsOwnLock) {
    testing::TempFolder folder;
    const fs::path file = folder.path() / "module.lock";
    {
        auto held = ExclusiveLock::tryAcquire(file);
        ASSERT_TRUE(held.ok()) << held.error().reason;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            { const ExclusiveLock inherited = std::move(held).value(); }
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_TRUE(fs::exists(file));
        EXPECT_FALSE(ExclusiveLock::tryAcquire(file).ok());
    }

    auto first = ExclusiveLock::tryAcquire(file);
    ASSERT_TRUE(first.ok()) << first.error().reason;
    fs::remove(file);
    auto second = ExclusiveLock::tryAcquire(file);
    ASSERT_TRUE(second.ok()) << second.error().reason;
    { const ExclusiveLock gone = std::move(first).value(); }
    EXPECT_TRUE(fs::exists(file));
    const auto third = ExclusiveLock::tryAcquire(file);
    ASSERT_FALSE(third.ok());
    EXPECT_EQ(meaningOf(third.error().code), ErrorMeaning::InUse);
}
#endif

} // namespace
} // namespace kestrune::platform
