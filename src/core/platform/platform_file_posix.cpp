// POSIX implementation of platform_file.h.
#include "platform_file_shared.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sched.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace kestrune::platform {

namespace fs = std::filesystem;

namespace {

using detail::failure;

std::error_code lastError() {
    return {errno, std::generic_category()};
}

std::string uniqueSuffix() {
    return detail::uniqueSuffix(static_cast<std::uint64_t>(::getpid()));
}

struct DescriptorTraits {
    using Handle = int;
    static constexpr int invalid() { return -1; }
    static bool close(int fd) { return ::close(fd) == 0; }
};
using FileDescriptor = detail::UniqueHandle<DescriptorTraits>;

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ::ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

void syncFolder(const fs::path& folder) {
    FileDescriptor fd(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.valid())
        ::fsync(fd.get()); // best effort: the rename itself has already happened
}

} // namespace

std::string errorMessage(const std::error_code& error) {
    return error.message();
}

ErrorMeaning meaningOf(const std::error_code& error) {
    return detail::genericMeaning(error.default_error_condition());
}

unsigned usableCores() {
#ifdef __linux__
    cpu_set_t cores;
    if (::sched_getaffinity(0, sizeof cores, &cores) == 0)
        return std::max(1, CPU_COUNT(&cores));
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

void useOwnFileTable() {
#ifdef __linux__
    (void)::unshare(CLONE_FILES); // on failure the thread shares the table, as before
#endif
}

bool standardErrorIsTerminal() {
    return ::isatty(STDERR_FILENO) == 1;
}

void prepareProcess() {
    std::signal(SIGXFSZ, SIG_IGN);
}

Expected<FolderListing, FileError> listFolder(const fs::path& folder, std::string_view suffix) {
    DIR* stream = ::opendir(folder.c_str());
    if (stream == nullptr)
        return failure(folder, lastError());
    FolderListing listing;
    // Room for about as many names as the folder's size suggests (ext4 gives
    // some 40 bytes per entry, others less), so that a hundred thousand
    // names are not moved again and again as the list grows. Pages that are
    // never written cost nothing.
    struct stat status {};
    if (::fstat(::dirfd(stream), &status) == 0 && status.st_size > 0)
        listing.names.reserve(
            std::min<std::size_t>(static_cast<std::size_t>(status.st_size) / 24, 1u << 20));
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(stream);
        if (entry == nullptr)
            break;
        // Filtering here keeps most names short enough to need no allocation.
        const std::string_view name(entry->d_name);
        if (name.size() >= suffix.size() && name.ends_with(suffix))
            listing.names.emplace_back(name.substr(0, name.size() - suffix.size()));
    }
    const int error = errno;
    ::closedir(stream);
    if (error != 0)
        return failure(folder, {error, std::generic_category()});
    return listing;
}

namespace {

// Reads an open file, which `pathOf()` names in a failure.
template <class PathOf>
Expected<std::string, FileError> readOpened(FileDescriptor fd, PathOf pathOf,
                                            std::size_t maxBytes) {
    if (!fd.valid())
        return failure(pathOf(), lastError());
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0)
        return failure(pathOf(), lastError());
    if (S_ISDIR(status.st_mode))
        return failure(pathOf(), std::make_error_code(std::errc::is_a_directory));
    if (!S_ISREG(status.st_mode))
        return failure(pathOf(), std::make_error_code(std::errc::invalid_argument));
    const auto readSome = [&](char* buffer, std::size_t size) -> long long {
        for (;;) {
            const ::ssize_t got = ::read(fd.get(), buffer, size);
            if (got >= 0 || errno != EINTR)
                return got;
        }
    };
    return detail::readWhole(pathOf, static_cast<std::uint64_t>(status.st_size), maxBytes, readSome,
                             lastError);
}

// O_NONBLOCK: opening a pipe that nobody writes to must not hang the editor.
constexpr int kReadFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;

} // namespace

Expected<std::string, FileError> readFile(const fs::path& path, std::size_t maxBytes) {
    return readOpened(
        FileDescriptor(::open(path.c_str(), kReadFlags)), [&] { return path; }, maxBytes);
}

FolderReader::FolderReader(fs::path folder) : folder_(std::move(folder)) {
    handle_ = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

FolderReader::~FolderReader() {
    if (handle_ >= 0)
        ::close(static_cast<int>(handle_));
}

Expected<std::string, FileError> FolderReader::read(std::string_view name, std::size_t maxBytes) {
    const std::string file(name);
    const auto pathOf = [&] { return folder_ / file; };
    // Relative to the open folder, the path is not walked again for each file.
    const int flags = kReadFlags | O_NOFOLLOW;
    const int fd = handle_ >= 0 ? ::openat(static_cast<int>(handle_), file.c_str(), flags)
                                : ::open(pathOf().c_str(), flags);
    return readOpened(FileDescriptor(fd), pathOf, maxBytes);
}

namespace {

Failure<FileError> refused(const fs::path& path, FileError::Refusal refusal) {
    auto refusedWrite = failure(path, std::make_error_code(std::errc::permission_denied));
    refusedWrite.error.refusal = refusal;
    return refusedWrite;
}

// The file may not be written: no one has write permission (root included,
// which the system would let through), or this process has none.
bool isReadOnly(const fs::path& target, const struct stat& status) {
    return (status.st_mode & 0222) == 0 ||
           ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0;
}

// Gives the new file the old one's owner and group, as far as the process
// may: root may set both, others a group they belong to.
void keepOwner(int fd, const struct stat& existing) {
    if (::fchown(fd, existing.st_uid, existing.st_gid) != 0)
        (void)::fchown(fd, static_cast<uid_t>(-1), existing.st_gid);
}

} // namespace

Expected<void, FileError> writeFileAtomically(const fs::path& path, std::string_view bytes) {
    const auto resolved = detail::writeTarget(path);
    if (!resolved)
        return Failure{resolved.error()};
    const fs::path& target = resolved.value();

    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        return failure(path, std::make_error_code(std::errc::is_a_directory));
    if (exists && isReadOnly(target, existing))
        return refused(path, FileError::Refusal::ReadOnly);
    if (exists && existing.st_nlink > 1)
        return refused(path, FileError::Refusal::SeveralLinks);

    fs::path temporary;
    FileDescriptor fd;
    for (int attempt = 0; attempt < 16 && !fd.valid(); ++attempt) {
        temporary = temporarySibling(target, uniqueSuffix());
        fd = FileDescriptor(
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (!fd.valid() && errno != EEXIST)
            break;
    }
    if (!fd.valid())
        return failure(path, lastError());

    const auto abandon = [&](std::error_code code) {
        if (fd.valid())
            fd.close();
        ::unlink(temporary.c_str());
        return failure(path, code);
    };
    if (exists)
        keepOwner(fd.get(), existing);
    // After the owner: a change of owner clears the set-user-ID bits.
    if (exists && ::fchmod(fd.get(), existing.st_mode & 07777) != 0)
        return abandon(lastError());
    if (!writeAll(fd.get(), bytes))
        return abandon(lastError());
    if (::fsync(fd.get()) != 0)
        return abandon(lastError());
    if (!fd.close())
        return abandon(lastError());
    if (::rename(temporary.c_str(), target.c_str()) != 0)
        return abandon(lastError());
    syncFolder(target.parent_path());
    return {};
}

namespace {

// What each folder held of this program's temporaries when first looked at,
// by the name of the file each was for. Listing a folder of a hundred
// thousand files at every save would cost more than the save; the
// temporaries that matter were left by processes killed before this one
// started, so one look per folder and process finds them.
class LeftTemporaries {
public:
    std::vector<std::string> take(const fs::path& folder, const std::string& target) {
        const std::lock_guard lock(mutex_);
        auto seen = folders_.find(folder);
        if (seen == folders_.end())
            seen = folders_.emplace(folder, list(folder)).first;
        const auto found = seen->second.find(target);
        if (found == seen->second.end())
            return {};
        std::vector<std::string> names = std::move(found->second);
        seen->second.erase(found);
        return names;
    }
    void giveBack(const fs::path& folder, const std::string& target, std::string name) {
        const std::lock_guard lock(mutex_);
        folders_[folder][target].push_back(std::move(name));
    }

private:
    static std::map<std::string, std::vector<std::string>> list(const fs::path& folder) {
        std::map<std::string, std::vector<std::string>> left;
        DIR* stream = ::opendir(folder.empty() ? "." : folder.c_str());
        if (stream == nullptr)
            return left;
        while (const dirent* entry = ::readdir(stream))
            if (const std::optional<std::string> of = temporaryTargetName(entry->d_name))
                left[*of].emplace_back(entry->d_name);
        ::closedir(stream);
        return left;
    }

    std::mutex mutex_;
    std::map<fs::path, std::map<std::string, std::vector<std::string>>> folders_;
};

LeftTemporaries& leftTemporaries() {
    static LeftTemporaries left;
    return left;
}

} // namespace

std::size_t removeStaleTemporaries(const fs::path& target, fs::file_time_type before) {
    const fs::path folder = target.parent_path();
    const std::string targetName = target.filename().string();
    std::size_t removed = 0;
    for (std::string& name : leftTemporaries().take(folder, targetName)) {
        std::error_code error;
        const fs::path found = folder / name;
        if (!fs::is_regular_file(fs::symlink_status(found, error)))
            continue;
        const fs::file_time_type written = fs::last_write_time(found, error);
        if (!error && written < before && ::unlink(found.c_str()) == 0)
            ++removed;
        else if (!error)
            leftTemporaries().giveBack(folder, targetName, std::move(name)); // newer: not yet
    }
    return removed;
}

bool isLink(const fs::path& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

Expected<fs::path, FileError> resolvedPath(const fs::path& path) {
    std::error_code error;
    fs::path resolved = fs::canonical(path, error);
    if (error)
        return failure(path, error);
    return resolved;
}

Expected<void, FileError> createFolders(const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error)
        return failure(folder, error);
    return {};
}

Expected<void, FileError> moveFileNoReplace(const fs::path& from, const fs::path& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return {};
    if (errno != EINVAL && errno != ENOSYS)
        return failure(from, lastError());
#endif
    // Where the system cannot refuse in the same step: a hard link takes the
    // new name only if it is free, and the old name then goes.
    if (::link(from.c_str(), to.c_str()) != 0)
        return failure(from, lastError());
    if (::unlink(from.c_str()) != 0)
        return failure(from, lastError());
    return {};
}

} // namespace kestrune::platform
