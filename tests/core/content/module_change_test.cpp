// A change to several files made as one: all of it or none, whatever step a
// crash interrupts, and nothing left behind.
#include "module_change.h"
#include "platform_file.h"
#include "resource_limits.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>

namespace kestrune {
namespace {

namespace fs = std::filesystem;

// What a crash leaves: the change stops where it is, and nothing after it runs.
struct Crash : std::runtime_error {
    Crash() : std::runtime_error("crash") {}
};

class Changing : public ::testing::Test {
protected:
    Changing() {
        for (int i = 0; i < 3; ++i)
            folder_.write("Modules/Gems/g" + std::to_string(i) + ".yml",
                          "template: sword # " + std::to_string(i) + "\n");
        folder_.write("Modules/Templates/sword.yml", "name: 剑\n");
    }
    fs::path file(std::string_view relative) const {
        return folder_.path() / "Modules" /
               fs::path(std::u8string(relative.begin(), relative.end()));
    }
    std::string gem(int i, std::string_view name) const {
        return "template: " + std::string(name) + " # " + std::to_string(i) + "\n";
    }
    std::vector<FileChange> rename() const {
        std::vector<FileChange> changes;
        changes.push_back({FileChange::Kind::Move,
                           file("Templates/sword.yml"),
                           file("Templates/blade.yml"),
                           "name: 剑\n",
                           {}});
        for (int i = 0; i < 3; ++i)
            changes.push_back({FileChange::Kind::Replace,
                               file("Gems/g" + std::to_string(i) + ".yml"),
                               {},
                               gem(i, "sword"),
                               gem(i, "blade")});
        return changes;
    }
    // The module holds the files before the change, or after it, and nothing else.
    void expectBefore() const {
        EXPECT_TRUE(fs::exists(file("Templates/sword.yml")));
        EXPECT_FALSE(fs::exists(file("Templates/blade.yml")));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(testing::readBytes(file("Gems/g" + std::to_string(i) + ".yml")),
                      gem(i, "sword"));
        expectNothingLeft();
    }
    void expectAfter() const {
        EXPECT_FALSE(fs::exists(file("Templates/sword.yml")));
        EXPECT_EQ(testing::readBytes(file("Templates/blade.yml")), "name: 剑\n");
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(testing::readBytes(file("Gems/g" + std::to_string(i) + ".yml")),
                      gem(i, "blade"));
        expectNothingLeft();
    }
    void expectNothingLeft() const {
        EXPECT_EQ(testing::entryNames(folder_.path()), std::vector<std::string>{"Modules"});
        EXPECT_EQ(testing::entryNames(file("Gems")),
                  (std::vector<std::string>{"g0.yml", "g1.yml", "g2.yml"}));
        EXPECT_FALSE(hasPendingChange(folder_.path()));
    }

    testing::TempFolder folder_;
};

TEST_F(Changing, MakesEveryChangeAndLeavesNothingBehind) {
    std::vector<ChangeStep> steps;
    const auto done = commitChange(folder_.path(), rename(),
                                   [&](ChangeStep step, std::size_t) { steps.push_back(step); });
    ASSERT_TRUE(done.ok());
    expectAfter();
    EXPECT_EQ(steps.front(), ChangeStep::Recorded);
    EXPECT_EQ(steps.back(), ChangeStep::Finished);
    EXPECT_EQ(recoverChange(folder_.path()).outcome, Recovery::Outcome::None);
}

// A crash after each step: the next start finishes the change where every
// file is as planned, and undoes it where the new contents were not all written.
TEST_F(Changing, ACrashAtAnyStepIsFinishedOrUndoneByTheNextStart) {
    const struct {
        ChangeStep step;
        std::size_t file;
        bool loseATemporary; // the crash came while the new contents were written
        Recovery::Outcome outcome;
    } table[] = {
        {ChangeStep::Recorded, 0, false, Recovery::Outcome::RolledBack},
        {ChangeStep::Prepared, 0, true, Recovery::Outcome::RolledBack},
        {ChangeStep::Prepared, 0, false, Recovery::Outcome::Completed},
        {ChangeStep::Applied, 0, false, Recovery::Outcome::Completed},
        {ChangeStep::Applied, 2, false, Recovery::Outcome::Completed},
        {ChangeStep::Applied, 3, false, Recovery::Outcome::Completed},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(static_cast<int>(row.step) * 10 + static_cast<int>(row.file));
        const auto crash = [&](ChangeStep step, std::size_t index) {
            if (step != row.step || index != row.file)
                return;
            if (row.loseATemporary)
                for (const auto& entry : fs::directory_iterator(file("Gems")))
                    if (entry.path().extension() == ".tmp") {
                        fs::remove(entry.path());
                        break;
                    }
            throw Crash();
        };
        EXPECT_THROW((void)commitChange(folder_.path(), rename(), crash), Crash);
        EXPECT_TRUE(hasPendingChange(folder_.path()));
        const Recovery recovery = recoverChange(folder_.path());
        EXPECT_EQ(recovery.outcome, row.outcome);
        EXPECT_EQ(recovery.files.size(), 4u);
        EXPECT_TRUE(recovery.changed.empty());
        if (row.outcome == Recovery::Outcome::Completed) {
            expectAfter();
            // Back again, for the next row.
            std::vector<FileChange> back = rename();
            for (FileChange& change : back) {
                std::swap(change.before, change.after);
                if (change.kind == FileChange::Kind::Move) {
                    std::swap(change.file, change.to);
                    change.before = "name: 剑\n";
                }
            }
            ASSERT_TRUE(commitChange(folder_.path(), back).ok());
        }
        expectBefore();
    }
}

// A file edited by another program after the crash keeps that edit: the change
// is undone around it, and the recovery names it.
TEST_F(Changing, AnUndoLeavesAFileChangedSinceAsItIs) {
    const auto crash = [](ChangeStep step, std::size_t index) {
        if (step == ChangeStep::Applied && index == 1)
            throw Crash();
    };
    EXPECT_THROW((void)commitChange(folder_.path(), rename(), crash), Crash);
    folder_.write("Modules/Gems/g2.yml", "template: axe\n");
    const Recovery recovery = recoverChange(folder_.path());
    EXPECT_EQ(recovery.outcome, Recovery::Outcome::RolledBack);
    EXPECT_EQ(recovery.changed, std::vector<fs::path>{file("Gems/g2.yml")});
    EXPECT_TRUE(fs::exists(file("Templates/sword.yml")));
    EXPECT_EQ(testing::readBytes(file("Gems/g0.yml")), gem(0, "sword"));
    EXPECT_EQ(testing::readBytes(file("Gems/g2.yml")), "template: axe\n");
    EXPECT_FALSE(hasPendingChange(folder_.path()));
}

// Just before it is replaced, a file must hold what the change was planned
// against; one that changed stops the change, and what was done is undone.
TEST_F(Changing, AFileChangedMidwayStopsTheChangeAndUndoesIt) {
    const auto outside = [&](ChangeStep step, std::size_t index) {
        if (step == ChangeStep::Applied && index == 1)
            folder_.write("Modules/Gems/g2.yml", "template: axe\n");
    };
    const auto done = commitChange(folder_.path(), rename(), outside);
    ASSERT_FALSE(done.ok());
    EXPECT_EQ(done.error().reason, ChangeFailure::Reason::ChangedSince);
    EXPECT_EQ(done.error().file, file("Gems/g2.yml"));
    EXPECT_FALSE(done.error().rollBackFailed);
    folder_.write("Modules/Gems/g2.yml", gem(2, "sword"));
    expectBefore();

    // Changed before the change began: refused at once.
    folder_.write("Modules/Gems/g0.yml", "template: axe\n");
    const auto refused = commitChange(folder_.path(), rename());
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().reason, ChangeFailure::Reason::ChangedSince);
    EXPECT_EQ(testing::readBytes(file("Gems/g0.yml")), "template: axe\n");
}

#ifndef _WIN32
// A disk that fills while the new contents are written: nothing changes.
TEST_F(Changing, ADiskThatFillsChangesNothing) {
    platform::prepareProcess();
    std::vector<FileChange> changes = rename();
    changes[2].after = std::string(64 * 1024, 'x');
    {
        testing::ScopedFileSizeLimit limit(16 * 1024);
        const auto done = commitChange(folder_.path(), changes);
        ASSERT_FALSE(done.ok());
        EXPECT_EQ(done.error().reason, ChangeFailure::Reason::Unwritable);
        EXPECT_EQ(done.error().file, file("Gems/g1.yml"));
    }
    expectBefore();
}
#endif

// Killed before its journal was written, a change leaves its lock file and
// the journal's half-written temporary: the next start removes both, unless
// another change holds the lock.
TEST_F(Changing, TheNextStartRemovesWhatAChangeKilledEarlyLeft) {
    folder_.write(".kestrune-change.lock", "");
    folder_.write("..kestrune-change.journal.0123456789abcdef.tmp", "KESTRUNE-CHANGE 1\nid");
    fs::last_write_time(folder_.path() / "..kestrune-change.journal.0123456789abcdef.tmp",
                        fs::file_time_type::clock::now() - std::chrono::minutes(1));
    {
        auto held = platform::ExclusiveLock::tryAcquire(folder_.path() / kLockName);
        ASSERT_TRUE(held.ok());
        EXPECT_EQ(recoverChange(folder_.path()).outcome, Recovery::Outcome::None);
        EXPECT_EQ(testing::entryNames(folder_.path()).size(), 3u);
    }
    folder_.write(".kestrune-change.lock", "");
    EXPECT_EQ(recoverChange(folder_.path()).outcome, Recovery::Outcome::None);
    expectNothingLeft();
}

TEST_F(Changing, WaitsForAnotherProgramsChangeAndReadsNoDamagedJournal) {
    const auto crash = [](ChangeStep step, std::size_t index) {
        if (step == ChangeStep::Applied && index == 1)
            throw Crash();
    };
    EXPECT_THROW((void)commitChange(folder_.path(), rename(), crash), Crash);
    {
        // Another program holds the module: its change may be under way.
        auto held = platform::ExclusiveLock::tryAcquire(folder_.path() / kLockName);
        ASSERT_TRUE(held.ok());
        const auto done = commitChange(folder_.path(), rename());
        ASSERT_FALSE(done.ok());
        EXPECT_EQ(done.error().reason, ChangeFailure::Reason::Busy);
        const Recovery waiting = recoverChange(folder_.path());
        EXPECT_EQ(waiting.outcome, Recovery::Outcome::Pending);
        EXPECT_EQ(waiting.reason, Recovery::Why::Busy);
        EXPECT_TRUE(hasPendingChange(folder_.path()));
    }
    // Once it lets go, a new change finishes the old one first, then fails:
    // its files no longer hold what it was planned against.
    const auto next = commitChange(folder_.path(), rename());
    ASSERT_FALSE(next.ok());
    EXPECT_EQ(next.error().reason, ChangeFailure::Reason::ChangedSince);
    expectAfter();

    // A damaged journal is left for the user to look at, and blocks changes.
    folder_.write(std::string(kJournalName), "KESTRUNE-CHANGE 1\nid 3\nabc\n");
    const Recovery damaged = recoverChange(folder_.path());
    EXPECT_EQ(damaged.outcome, Recovery::Outcome::Pending);
    EXPECT_EQ(damaged.reason, Recovery::Why::Unreadable);
    EXPECT_TRUE(hasPendingChange(folder_.path()));
    const auto blocked = commitChange(folder_.path(), rename());
    ASSERT_FALSE(blocked.ok());
    EXPECT_EQ(blocked.error().reason, ChangeFailure::Reason::Busy);
}

} // namespace
} // namespace kestrune
