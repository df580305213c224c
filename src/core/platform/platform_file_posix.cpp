// POSIX implementation of platform_file.h.
#include "platform_file.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace kestrune::platform {

namespace fs = std::filesystem;

namespace {

std::error_code lastError() {
    return {errno, std::generic_category()};
}

Failure<FileError> failure(const fs::path& path, std::error_code code) {
    return Failure{FileError{path, code, errorMessage(code)}};
}

std::string uniqueSuffix() {
    static std::mt19937_64 generator{std::random_device{}() ^
                                     (static_cast<std::uint64_t>(::getpid()) << 32)};
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(generator()));
    return text;
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    ~FileDescriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now, so that a failing close (delayed write errors) is seen.
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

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

void prepareProcess() {
    std::signal(SIGXFSZ, SIG_IGN);
}

Expected<FolderListing, FileError> listFolder(const fs::path& folder, std::string_view suffix) {
    DIR* stream = ::opendir(folder.c_str());
    if (stream == nullptr)
        return failure(folder, lastError());
    FolderListing listing;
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

Expected<std::string, FileError> readFile(const fs::path& path, std::size_t maxBytes) {
    // O_NONBLOCK: opening a pipe that nobody writes to must not hang the editor.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd.valid())
        return failure(path, lastError());
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0)
        return failure(path, lastError());
    if (S_ISDIR(status.st_mode))
        return failure(path, std::make_error_code(std::errc::is_a_directory));
    if (!S_ISREG(status.st_mode))
        return failure(path, std::make_error_code(std::errc::invalid_argument));
    if (static_cast<std::uintmax_t>(status.st_size) > maxBytes)
        return failure(path, std::make_error_code(std::errc::file_too_large));

    std::string content(static_cast<std::size_t>(status.st_size), '\0');
    std::size_t filled = 0;
    for (;;) {
        if (filled == content.size()) {
            // The file may have grown since fstat.
            if (content.size() >= maxBytes + 1)
                return failure(path, std::make_error_code(std::errc::file_too_large));
            content.resize(std::min(maxBytes + 1, content.size() + 65536));
        }
        const ::ssize_t got = ::read(fd.get(), content.data() + filled, content.size() - filled);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return failure(path, lastError());
        }
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    if (filled > maxBytes)
        return failure(path, std::make_error_code(std::errc::file_too_large));
    content.resize(filled);
    return content;
}

Expected<void, FileError> writeFileAtomically(const fs::path& path, std::string_view bytes) {
    fs::path target = path;
    std::error_code error;
    if (fs::is_symlink(fs::symlink_status(path, error))) {
        target = fs::canonical(path, error);
        if (error)
            return failure(path, error);
    }

    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        return failure(path, std::make_error_code(std::errc::is_a_directory));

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

} // namespace kestrune::platform
