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
#include <sys/file.h>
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

} // namespace

void syncFolder(const fs::path& folder) {
    FileDescriptor fd(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.valid())
        ::fsync(fd.get()); // best effort: the rename itself has already happened
}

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

Expected<FolderListing, FileError> listFolder(const fs::path& folder, std::string_view suffix,
                                              Entries entries) {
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
        if (name.size() < suffix.size() || !name.ends_with(suffix))
            continue;
        if (entries == Entries::Files && entry->d_type != DT_REG) {
            // A link, or a file system that does not say: asked of the entry itself.
            struct stat target {};
            if ((entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN) ||
                ::fstatat(::dirfd(stream), entry->d_name, &target, 0) != 0 ||
                !S_ISREG(target.st_mode))
                continue;
        }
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

// The file a replace of `path` writes, and its status where it exists.
struct ReplaceTarget {
    fs::path target;
    bool exists = false;
    struct stat status {};
};

// The file a replace of `path` writes, or why the replace is refused. Both
// writeRefusal() and prepareReplacement() ask here, so that they agree.
Expected<ReplaceTarget, FileError> replaceTarget(const fs::path& path) {
    auto resolved = detail::writeTarget(path);
    if (!resolved)
        return Failure{resolved.error()};
    ReplaceTarget found{std::move(resolved).value()};
    found.exists = ::stat(found.target.c_str(), &found.status) == 0;
    if (!found.exists)
        return found;
    if (S_ISDIR(found.status.st_mode))
        return failure(path, std::make_error_code(std::errc::is_a_directory));
    if (isReadOnly(found.target, found.status))
        return refused(path, FileError::Refusal::ReadOnly);
    if (found.status.st_nlink > 1)
        return refused(path, FileError::Refusal::SeveralLinks);
    return found;
}

} // namespace

std::optional<FileError> writeRefusal(const fs::path& path) {
    return detail::refusalOf(replaceTarget(path));
}

Expected<PreparedReplacement, FileError>
prepareReplacement(const fs::path& path, std::string_view bytes, std::string_view uniquePart) {
    auto found = replaceTarget(path);
    if (!found)
        return Failure{found.error()};
    const ReplaceTarget& to = found.value();

    fs::path temporary;
    FileDescriptor fd;
    // A name given is the one wanted: no other is tried.
    const int attempts = uniquePart.empty() ? 16 : 1;
    for (int attempt = 0; attempt < attempts && !fd.valid(); ++attempt) {
        temporary = temporarySibling(to.target,
                                     uniquePart.empty() ? uniqueSuffix() : std::string(uniquePart));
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
    if (to.exists)
        keepOwner(fd.get(), to.status);
    // After the owner: a change of owner clears the set-user-ID bits.
    if (to.exists && ::fchmod(fd.get(), to.status.st_mode & 07777) != 0)
        return abandon(lastError());
    if (!writeAll(fd.get(), bytes))
        return abandon(lastError());
    if (::fsync(fd.get()) != 0)
        return abandon(lastError());
    if (!fd.close())
        return abandon(lastError());
    return PreparedReplacement{to.target, std::move(temporary)};
}

detail::Commit detail::commit(const PreparedReplacement& prepared) {
    // A rename takes the name from whatever file holds it by now.
    if (::rename(prepared.temporary.c_str(), prepared.target.c_str()) != 0)
        return {failure(prepared.target, lastError())};
    syncFolder(prepared.target.parent_path());
    return {};
}

void discardReplacement(const PreparedReplacement& prepared) {
    ::unlink(prepared.temporary.c_str());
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

namespace {

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether `path` still names the open file `fd`.
bool stillNamed(int fd, const fs::path& path) {
    struct stat held {
    }, named{};
    return ::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 && sameFile(held, named);
}

} // namespace

// flock() rather than fcntl() locks: an fcntl() lock belongs to the process,
// so a second one in the same process is granted, and closing any descriptor
// of the file (another thread reading it) drops it. A flock() lock belongs to
// the open file, which a forked child shares; release() leaves it to the
// process that took it, and O_CLOEXEC keeps it from programs started.
Expected<ExclusiveLock, FileError> ExclusiveLock::tryAcquire(const fs::path& file) {
    // Read and write: where flock() is carried out by fcntl() locks (NFS),
    // an exclusive lock needs a file open for writing.
    for (int attempt = 0;; ++attempt) {
        FileDescriptor fd(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
        if (!fd.valid())
            return failure(file, lastError());
        while (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
            if (errno != EINTR)
                return failure(file, lastError()); // EWOULDBLOCK: held elsewhere
        // The holder before removes the file before it lets go: a file
        // opened before that is locked but no longer named, and the next one
        // to come creates another. Once more with the file the name gives.
        if (stillNamed(fd.get(), file)) {
            ExclusiveLock lock;
            lock.file_ = file;
            lock.handle_ = fd.release();
            lock.owner_ = ::getpid();
            return lock;
        }
        if (attempt == 1) // others take and leave it as fast: held, as good as
            return failure(file, std::make_error_code(std::errc::resource_unavailable_try_again));
    }
}

void ExclusiveLock::release() {
    if (handle_ < 0)
        return;
    const int fd = static_cast<int>(std::exchange(handle_, -1));
    // The name goes first, while the lock keeps others out; never the name
    // of a file that another holder has made since someone removed this one.
    // A forked child closes its descriptor only: the lock stays with the
    // process that took it, which shares the open file.
    if (owner_ == ::getpid() && stillNamed(fd, file_))
        ::unlink(file_.c_str());
    ::close(fd);
}

} // namespace kestrune::platform
