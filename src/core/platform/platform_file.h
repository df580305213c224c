#pragma once

#include "expected.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

// The few file operations whose safe form differs between POSIX and Windows.
// Each platform implements them in one file of its own.
namespace kestrune::platform {

struct FileError {
    // A write the program itself declines, though the system might allow it.
    enum class Refusal {
        None,
        ReadOnly,     // the file is marked read-only (on POSIX: no one may write it)
        SeveralLinks, // the file has other hard links, which a replace would split off
    };
    std::filesystem::path path;
    std::error_code code;
    std::string reason; // the system's message, as UTF-8
    Refusal refusal = Refusal::None;
};

// The system's message for an error, as UTF-8.
std::string errorMessage(const std::error_code& error);

// What an error means, for the errors the program puts in words of its own.
enum class ErrorMeaning {
    Other,
    NoPermission,
    DiskFull,
    ReadOnlyFileSystem,
    NameTooLong,
    NotFound,
    IsAFolder,
    NotAFolder,
    TooManyLinkLevels, // a loop of symbolic links, or a link where none is followed
    TooManyLinks,      // more hard links than the file system takes
    InUse,             // another program holds the file (a sharing violation on Windows)
};
// Codes of the categories this layer's errors come in: errno values, and on
// Windows the system's error numbers.
ErrorMeaning meaningOf(const std::error_code& error);

// The names of a folder's entries that end in `suffix` (case-sensitive),
// with the suffix removed once, in the order the system gives them: bytes as
// stored on POSIX, UTF-8 on Windows.
struct FolderListing {
    std::vector<std::string> names;
    std::size_t unreadableNames = 0; // Windows names that are not valid UTF-16
};
// Which entries a listing takes: all of them, or only those that are (or
// link to) a regular file, leaving out folders, pipes and devices.
enum class Entries { All, Files };
Expected<FolderListing, FileError> listFolder(const std::filesystem::path& folder,
                                              std::string_view suffix,
                                              Entries entries = Entries::All);

// Reads a whole regular file. A folder, a device or a pipe is refused rather
// than opened, and so is a file larger than `maxBytes` (code file_too_large),
// without reading it.
Expected<std::string, FileError> readFile(const std::filesystem::path& path, std::size_t maxBytes);

// Reads the files of one folder by name, as readFile() does, without
// building a path for each: for reading a folder of a hundred thousand files.
class FolderReader {
public:
    explicit FolderReader(std::filesystem::path folder);
    FolderReader(const FolderReader&) = delete;
    FolderReader& operator=(const FolderReader&) = delete;
    ~FolderReader();

    // The file `name` (UTF-8) of the folder. A name that is a link (or a
    // junction) is not followed: code too_many_symbolic_link_levels.
    Expected<std::string, FileError> read(std::string_view name, std::size_t maxBytes);

private:
    std::filesystem::path folder_;
    long long handle_ = -1; // the open folder, where the platform reads relative to one
};

// Replaces the content of `path` with `bytes`, or creates it, so that at every
// moment the file holds either its old content or all of the new one: the
// bytes go to a temporary file in the same folder (hidden on Windows), reach
// the disk, and then take the target's place in one step, keeping its
// permissions, and on POSIX its owner and group where the process may set
// them. A symbolic link is written through. A read-only file and a file with
// several hard links are refused (FileError::refusal). On failure the target
// is untouched and the temporary file is removed.
Expected<void, FileError> writeFileAtomically(const std::filesystem::path& path,
                                              std::string_view bytes);

// Why writeFileAtomically() would refuse to replace `path`, found before
// anything is written: the file it replaces (a symbolic link followed) is
// read-only or has other hard links (FileError::refusal), or is a folder
// (code is_a_directory), or the link cannot be followed. Nothing when the
// file does not exist or may be replaced.
std::optional<FileError> writeRefusal(const std::filesystem::path& path);

// The two steps of writeFileAtomically(), for a change to several files that
// writes every new file before it replaces any.
struct PreparedReplacement {
    // The file to be replaced (a link resolved), absolute on Windows.
    std::filesystem::path target;
    // Its new content, written and flushed, in the same folder.
    std::filesystem::path temporary;
};

// Writes `bytes` to a new temporary file beside the file that `path` names
// (named as temporarySibling() names it, hidden on Windows), with that file's
// permissions, and its owner and group where the process may set them
// (POSIX), flushed to disk. Refused as writeRefusal() refuses. On failure
// nothing is left behind. The target itself is not touched. `uniquePart`
// names the temporary file where a journal must know the name beforehand
// (refused with file_exists when it is taken); else a fresh one is drawn.
Expected<PreparedReplacement, FileError> prepareReplacement(const std::filesystem::path& path,
                                                            std::string_view bytes,
                                                            std::string_view uniquePart = {});

// Puts the prepared content in the target's place in one step, whatever file
// holds that name by then: on POSIX a rename, then the folder flushed; on
// Windows ReplaceFileW, which keeps the old file's attributes and security,
// or a move where the target does not exist, written through; both retried
// for about a second while another program holds a file for a moment. The
// attributes to keep (hidden, system, not indexed) are set on the new file
// here, so that it stays hidden until then. On failure the target holds its
// old content and the temporary file is kept: the caller discards it or
// tries again. One rare outcome on Windows departs from that: ReplaceFileW
// moved the old file aside and then neither it nor the new one could take
// the target's name (code ERROR_UNABLE_TO_MOVE_REPLACEMENT_2): the target is
// missing, the old content is in a file of temporarySibling()'s pattern, and
// the temporary file holds the only copy of the new content.
Expected<void, FileError> commitReplacement(const PreparedReplacement& prepared);

// Removes the temporary file of a replacement that is not to be committed.
// Best effort.
void discardReplacement(const PreparedReplacement& prepared);

// Flushes a folder's entries (new names after renames) to disk. Best effort.
// Nothing on Windows, where moves and replacements are written through.
void syncFolder(const std::filesystem::path& folder);

// Removes the temporary files that writeFileAtomically() left beside
// `target` (killed mid-write) and that were last written before `before`.
// Best effort: what cannot be removed stays. Returns how many went.
std::size_t removeStaleTemporaries(const std::filesystem::path& target,
                                   std::filesystem::file_time_type before);

// The name of the file a temporary file of writeFileAtomically() was made
// for, when `entryName` follows that naming exactly; else nothing.
std::optional<std::string> temporaryTargetName(std::string_view entryName);

// Whether `path` itself is a symbolic link or, on Windows, a junction.
bool isLink(const std::filesystem::path& path);

// The absolute path that `path` names once every link and junction on the
// way is followed. The path must exist.
Expected<std::filesystem::path, FileError> resolvedPath(const std::filesystem::path& path);

// Gives a file a new name in one step, in the same folder or another of the
// same disk; refused (file_exists) when the new name is taken.
Expected<void, FileError> moveFileNoReplace(const std::filesystem::path& from,
                                            const std::filesystem::path& to);

// Creates a folder and the missing folders above it.
Expected<void, FileError> createFolders(const std::filesystem::path& folder);

// A lock between processes, held by one at a time: released when destroyed
// or when the process ends, however it ends. On POSIX an flock() lock on the
// file, which belongs to the open file rather than to the process, so that
// another thread opening and closing the file does not release it and a
// second lock in the same process is refused as well; the holder removes the
// file as it lets go. On Windows the file is held open without sharing and
// goes when it is closed, by the system if the process dies.
class ExclusiveLock {
public:
    // Creates `file` if needed and takes the lock, at once or not at all:
    // while another holder has it (in this process too), code
    // resource_unavailable_try_again on POSIX, ERROR_SHARING_VIOLATION on
    // Windows; meaningOf() makes both InUse.
    static Expected<ExclusiveLock, FileError> tryAcquire(const std::filesystem::path& file);

    ExclusiveLock(ExclusiveLock&& other) noexcept;
    ExclusiveLock& operator=(ExclusiveLock&& other) noexcept;
    ExclusiveLock(const ExclusiveLock&) = delete;
    ExclusiveLock& operator=(const ExclusiveLock&) = delete;
    ~ExclusiveLock();

private:
    ExclusiveLock() = default;
    void release();

    std::filesystem::path file_;
    long long handle_ = -1; // the open file: a descriptor, or a HANDLE on Windows
    long long owner_ = 0;   // the process that took it: on POSIX a forked child shares the lock
};

// How many cores the process may run on: its affinity where the system has
// one, else the machine's count; at least 1.
unsigned usableCores();

// For a worker thread that opens and closes many files and then ends: on
// Linux it gets a table of open files of its own, so that such threads no
// longer wait on the process's one lock of that table at every open and
// close (a fifth of a module check's time on 15 cores). What the thread
// opens from then on is not seen by other threads. Elsewhere it does nothing.
void useOwnFileTable();

// Whether the process's standard error goes to a terminal (for progress lines).
bool standardErrorIsTerminal();

// Process-wide set-up for the above: on POSIX a write past the file size
// limit must fail with an error instead of killing the process.
void prepareProcess();

// The name of the temporary file used while `target` is written.
std::filesystem::path temporarySibling(const std::filesystem::path& target,
                                       std::string_view uniquePart);

} // namespace kestrune::platform
