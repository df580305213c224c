#pragma once

// What the POSIX and the Windows implementations of platform_file.h share.
#include "platform_file.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

namespace kestrune::platform::detail {

Failure<FileError> failure(const std::filesystem::path& path, std::error_code code);

// meaningOf() for a portable condition (std::errc).
ErrorMeaning genericMeaning(const std::error_condition& condition);

// Sixteen hex digits, different for every call and for every process; safe
// to call from several threads.
std::string uniqueSuffix(std::uint64_t processId);

// The file a write to `path` replaces: the target of a symbolic link, else
// `path` itself.
Expected<std::filesystem::path, FileError> writeTarget(const std::filesystem::path& path);

// What writeRefusal() says of the target a platform found for a write: the
// failure that found none, or nothing.
template <class Target>
std::optional<FileError> refusalOf(const Expected<Target, FileError>& found) {
    if (found)
        return std::nullopt;
    return found.error();
}

// commitReplacement(), telling also whether a failed commit left the only
// copy of the new content in the temporary file, which must then be kept.
struct Commit {
    Expected<void, FileError> result;
    bool temporaryIsOnlyCopy = false;
};
Commit commit(const PreparedReplacement& prepared);

// Reads a file whose size was `expectedSize` when opened, through
// `readSome(buffer, size)`, which returns the bytes read, 0 at the end, or
// a negative number with the system's error in `lastError`. Refuses to hold
// more than `maxBytes`: the file may have grown since it was opened.
// `pathOf()` names the file in a failure; it is only called for one.
template <class PathOf, class ReadSome, class LastError>
Expected<std::string, FileError> readWhole(PathOf pathOf, std::uint64_t expectedSize,
                                           std::size_t maxBytes, ReadSome readSome,
                                           LastError lastError) {
    const auto tooLarge = [&] {
        return failure(pathOf(), std::make_error_code(std::errc::file_too_large));
    };
    if (expectedSize > maxBytes)
        return tooLarge();
    std::string content(static_cast<std::size_t>(expectedSize), '\0');
    std::size_t filled = 0;
    while (filled < content.size()) {
        const long long got = readSome(content.data() + filled, content.size() - filled);
        if (got < 0)
            return failure(pathOf(), lastError());
        if (got == 0)
            break; // shorter than it was when opened
        filled += static_cast<std::size_t>(got);
    }
    // A file that was empty when opened may yet hold something (or have
    // grown): read on until its end, through a small buffer, so that reading
    // a file costs no more memory than it holds. One that filled its size is
    // taken as it was when opened.
    if (filled == 0) {
        char more[4096];
        for (;;) {
            const long long got = readSome(more, sizeof more);
            if (got < 0)
                return failure(pathOf(), lastError());
            if (got == 0)
                break;
            if (content.size() + static_cast<std::size_t>(got) > maxBytes)
                return tooLarge();
            content.append(more, static_cast<std::size_t>(got));
        }
        filled = content.size();
    }
    if (filled > maxBytes)
        return tooLarge();
    content.resize(filled);
    return content;
}

// Owns a system handle and closes it once. `Traits` gives the handle type,
// its invalid value and how to close it (true on success).
template <class Traits> class UniqueHandle {
public:
    using Handle = typename Traits::Handle;

    explicit UniqueHandle(Handle handle = Traits::invalid()) : handle_(handle) {}
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        std::swap(handle_, other.handle_);
        return *this;
    }
    ~UniqueHandle() {
        if (valid())
            Traits::close(handle_);
    }

    Handle get() const { return handle_; }
    // Hands the handle over, no longer owned.
    Handle release() { return std::exchange(handle_, Traits::invalid()); }
    bool valid() const { return handle_ != Traits::invalid(); }
    // Closes now, so that a failing close (delayed write errors) is seen.
    bool close() {
        const Handle handle = std::exchange(handle_, Traits::invalid());
        return Traits::close(handle);
    }

private:
    Handle handle_;
};

} // namespace kestrune::platform::detail
