#pragma once

#include "expected.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

// The few file operations whose safe form differs between POSIX and Windows.
// Each platform implements them in one file of its own.
namespace kestrune::platform {

struct FileError {
    std::filesystem::path path;
    std::error_code code;
    std::string reason; // the system's message, as UTF-8
};

// The system's message for an error, as UTF-8.
std::string errorMessage(const std::error_code& error);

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

    // The file `name` (UTF-8) of the folder.
    Expected<std::string, FileError> read(std::string_view name, std::size_t maxBytes);

private:
    std::filesystem::path folder_;
    long long handle_ = -1; // the open folder, where the platform reads relative to one
};

// Replaces the content of `path` with `bytes`, or creates it, so that at every
// moment the file holds either its old content or all of the new one: the
// bytes go to a temporary file in the same folder, reach the disk, and then
// take the target's place in one step, keeping its permissions. A symbolic
// link is written through. On failure the target is untouched and the
// temporary file is removed.
Expected<void, FileError> writeFileAtomically(const std::filesystem::path& path,
                                              std::string_view bytes);

// How many cores the process may run on: its affinity where the system has
// one, else the machine's count; at least 1.
unsigned usableCores();

// Whether the process's standard error goes to a terminal (for progress lines).
bool standardErrorIsTerminal();

// Process-wide set-up for the above: on POSIX a write past the file size
// limit must fail with an error instead of killing the process.
void prepareProcess();

// The name of the temporary file used while `target` is written.
std::filesystem::path temporarySibling(const std::filesystem::path& target,
                                       std::string_view uniquePart);

} // namespace kestrune::platform
