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
Expected<FolderListing, FileError> listFolder(const std::filesystem::path& folder,
                                              std::string_view suffix);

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
