#pragma once

#include "expected.h"
#include "platform_file.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// A change to several files of a module made as one, as a database makes a
// transaction: the plan goes to a journal in the module's top folder before
// anything is written; every new content is written beside its file and
// flushed; then each file is replaced, and the move made, in one step each,
// and the journal goes. Whoever finds a journal later (the editor at start,
// any kestrune command) finishes the change where every file is still as
// planned, and undoes it where not. After a crash at any moment the module
// is as it was, as the change leaves it, or holds a journal that the next
// start finishes.
namespace kestrune {

// The journal and the lock that keeps two programs from changing one module
// at once, in the module's top folder.
inline constexpr std::string_view kJournalName = ".kestrune-change.journal";
inline constexpr std::string_view kLockName = ".kestrune-change.lock";

struct FileChange {
    enum class Kind : std::uint8_t { Replace, Move };
    Kind kind = Kind::Replace;
    std::filesystem::path file; // replaced, or moved
    std::filesystem::path to;   // where a move takes it
    std::string before;         // what the file must hold when the change is made
    std::string after;          // what a replace puts there
};

// Why a change was not made. Unless `rollBackFailed`, every file is as it
// was before.
struct ChangeFailure {
    enum class Reason {
        Busy,         // another program is changing the module, or its journal waits
        Unwritable,   // a new content or the journal could not be written: `error`
        ChangedSince, // `file` no longer holds what the change was planned against
        Failed,       // a replace or move failed midway: `error`; the rest was undone
    };
    Reason reason = Reason::Failed;
    std::filesystem::path file;
    std::optional<platform::FileError> error;
    // Undoing failed as well: the journal stays for the next start.
    bool rollBackFailed = false;
};

// Where a change has got to, for a caller that shows its progress: the
// journal written, every new content written, one more file changed (its
// index in the change), the journal removed.
enum class ChangeStep { Recorded, Prepared, Applied, Finished };
using ChangeProgress = std::function<void(ChangeStep step, std::size_t file)>;

// Makes the changes, all or none. The files of `changes` lie below `root`.
Expected<void, ChangeFailure> commitChange(const std::filesystem::path& root,
                                           const std::vector<FileChange>& changes,
                                           const ChangeProgress& progress = {});

// What became of a journal found in a module.
struct Recovery {
    enum class Outcome {
        None,       // there was none
        Completed,  // the change was finished
        RolledBack, // it was undone
        Pending,    // it could be neither: the journal stays (`reason`)
    };
    enum class Why {
        Busy,       // another program holds the module's lock: its change is under way
        Unreadable, // the journal cannot be read or is damaged: `error` or nothing
        Failed,     // finishing or undoing it failed: `error`
    };
    Outcome outcome = Outcome::None;
    std::vector<std::filesystem::path> files;   // the files the change concerned
    std::vector<std::filesystem::path> changed; // changed by someone else since: left as they are
    Why reason = Why::Busy;
    std::optional<platform::FileError> error;
    std::filesystem::path journal;
};

// Finishes or undoes the change a journal in `root` records, if there is one.
Recovery recoverChange(const std::filesystem::path& root);

// Whether a journal waits in `root`, and where it is.
bool hasPendingChange(const std::filesystem::path& root);
std::filesystem::path journalPath(const std::filesystem::path& root);

} // namespace kestrune
