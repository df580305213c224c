// Windows implementation of platform_file.h.
#include "platform_file_shared.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cwchar>
#include <thread>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace kestrune::platform {

namespace fs = std::filesystem;

namespace {

std::string narrow(const wchar_t* text, int length) {
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0)
        ::WideCharToMultiByte(CP_UTF8, 0, text, length, result.data(), size, nullptr, nullptr);
    return result;
}

using detail::failure;

std::error_code lastError() {
    return {static_cast<int>(::GetLastError()), std::system_category()};
}

std::string uniqueSuffix() {
    return detail::uniqueSuffix(static_cast<std::uint64_t>(::GetCurrentProcessId()));
}

struct HandleTraits {
    using Handle = HANDLE;
    static Handle invalid() { return INVALID_HANDLE_VALUE; }
    static bool close(Handle handle) { return ::CloseHandle(handle) != 0; }
};
using Handle = detail::UniqueHandle<HandleTraits>;

// The path made absolute and normalised, as the system itself would resolve
// it (separators, "." and "..", the current folder). ReplaceFileW is given
// absolute paths: Wine refuses relative ones, which Windows takes.
fs::path absolutePath(const fs::path& path) {
    const std::wstring& given = path.native();
    if (given.empty() || given.starts_with(LR"(\\?\)"))
        return path;
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetFullPathNameW(given.c_str(), static_cast<DWORD>(full.size()),
                                                full.data(), nullptr);
        if (length == 0)
            return path; // the call that uses it reports the error
        const bool fitted = length < full.size();
        full.resize(length);
        if (fitted)
            return full;
    }
}

// An absolute path as the calls below take it: in the "\\?\" form when it is
// too long for the plain form's limit of 260 characters (248 for folders),
// which Wine does not enforce.
std::wstring systemPath(const fs::path& absolute) {
    const std::wstring& full = absolute.native();
    if (full.size() < MAX_PATH - 12 || full.starts_with(LR"(\\?\)") || full.starts_with(LR"(\\.\)"))
        return full;
    if (full.starts_with(LR"(\\)"))
        return LR"(\\?\UNC\)" + full.substr(2);
    return LR"(\\?\)" + full;
}

std::wstring systemPathOf(const fs::path& path) {
    return systemPath(absolutePath(path));
}

} // namespace

std::string errorMessage(const std::error_code& error) {
    if (error.category() != std::system_category())
        return error.message();
    wchar_t* buffer = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(error.value()), 0, reinterpret_cast<wchar_t*>(&buffer), 0,
        nullptr);
    if (length == 0 || buffer == nullptr)
        return "error " + std::to_string(error.value());
    std::string message = narrow(buffer, static_cast<int>(length));
    ::LocalFree(buffer);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                                message.back() == ' ' || message.back() == '.'))
        message.pop_back();
    return message;
}

ErrorMeaning meaningOf(const std::error_code& error) {
    if (error.category() != std::system_category())
        return detail::genericMeaning(error.default_error_condition());
    switch (static_cast<DWORD>(error.value())) {
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD:
        return ErrorMeaning::NoPermission;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ErrorMeaning::DiskFull;
    case ERROR_WRITE_PROTECT:
        return ErrorMeaning::ReadOnlyFileSystem;
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BUFFER_OVERFLOW:
        return ErrorMeaning::NameTooLong;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_BAD_NETPATH:
        return ErrorMeaning::NotFound;
    case ERROR_DIRECTORY:
        return ErrorMeaning::NotAFolder;
    case ERROR_CANT_RESOLVE_FILENAME:
        return ErrorMeaning::TooManyLinkLevels;
    case ERROR_TOO_MANY_LINKS:
        return ErrorMeaning::TooManyLinks;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
        return ErrorMeaning::InUse;
    default:
        return ErrorMeaning::Other;
    }
}

unsigned usableCores() {
    DWORD_PTR process = 0, system = 0;
    if (::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system) && process != 0) {
        unsigned count = 0;
        for (; process != 0; process &= process - 1)
            ++count;
        return count;
    }
    return std::max(1u, std::thread::hardware_concurrency());
}

void useOwnFileTable() {}

bool standardErrorIsTerminal() {
    DWORD mode = 0;
    return ::GetConsoleMode(::GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

void prepareProcess() {}

Expected<FolderListing, FileError> listFolder(const fs::path& folder, std::string_view suffix,
                                              Entries entries) {
    WIN32_FIND_DATAW found{};
    const std::wstring pattern = systemPathOf(folder / L"*");
    HANDLE search = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found,
                                       FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE) {
        if (::GetLastError() == ERROR_FILE_NOT_FOUND)
            return FolderListing{}; // an empty folder
        return failure(folder, lastError());
    }
    FolderListing listing;
    do {
        const std::wstring_view name(found.cFileName);
        if (name == L"." || name == L"..")
            continue;
        // Pipes and devices do not stand in folders on Windows.
        if (entries == Entries::Files && (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            continue;
        const int length = static_cast<int>(name.size());
        const int size = ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, name.data(), length,
                                               nullptr, 0, nullptr, nullptr);
        if (size <= 0) {
            ++listing.unreadableNames;
            continue;
        }
        std::string text(static_cast<std::size_t>(size), '\0');
        ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, name.data(), length, text.data(), size,
                              nullptr, nullptr);
        if (text.size() >= suffix.size() && text.ends_with(suffix)) {
            text.resize(text.size() - suffix.size());
            listing.names.push_back(std::move(text));
        }
    } while (::FindNextFileW(search, &found));
    const DWORD error = ::GetLastError();
    ::FindClose(search);
    if (error != ERROR_NO_MORE_FILES)
        return failure(folder, {static_cast<int>(error), std::system_category()});
    return listing;
}

Expected<std::string, FileError> readFile(const fs::path& path, std::size_t maxBytes) {
    const std::wstring name = systemPathOf(path);
    const DWORD attributes = ::GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return failure(path, std::make_error_code(std::errc::is_a_directory));
    // Sharing delete as well lets another program replace the file meanwhile.
    Handle file(::CreateFileW(name.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid())
        return failure(path, lastError());
    if (::GetFileType(file.get()) != FILE_TYPE_DISK)
        return failure(path, std::make_error_code(std::errc::invalid_argument));
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.get(), &size))
        return failure(path, lastError());
    const auto readSome = [&](char* buffer, std::size_t size) -> long long {
        DWORD got = 0;
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
        if (!::ReadFile(file.get(), buffer, want, &got, nullptr))
            return -1;
        return got;
    };
    return detail::readWhole([&] { return path; }, static_cast<std::uint64_t>(size.QuadPart),
                             maxBytes, readSome, lastError);
}

FolderReader::FolderReader(fs::path folder) : folder_(std::move(folder)) {}

FolderReader::~FolderReader() = default;

// A path per file costs little next to opening it here.
Expected<std::string, FileError> FolderReader::read(std::string_view name, std::size_t maxBytes) {
    const fs::path path = folder_ / std::u8string(name.begin(), name.end());
    if (isLink(path))
        return failure(path, std::make_error_code(std::errc::too_many_symbolic_link_levels));
    return readFile(path, maxBytes);
}

namespace {

Failure<FileError> refused(const fs::path& path, FileError::Refusal refusal) {
    auto refusedWrite = failure(path, std::make_error_code(std::errc::permission_denied));
    refusedWrite.error.refusal = refusal;
    return refusedWrite;
}

// How many names the file has; 1 when it cannot be told.
DWORD linkCount(const std::wstring& name) {
    Handle file(::CreateFileW(name.c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION information{};
    if (!file.valid() || !::GetFileInformationByHandle(file.get(), &information))
        return 1;
    return information.nNumberOfLinks;
}

// Errors that virus scanners, the indexer and cloud sync cause by holding a
// freshly written file open for a moment.
bool isPassing(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
           error == ERROR_ACCESS_DENIED || error == ERROR_UNABLE_TO_REMOVE_REPLACED;
}

// Runs `step` (true on success) again while it fails with a passing error,
// for about a second in all.
template <class Step> bool retried(Step step) {
    constexpr int kAttempts = 20;
    for (int attempt = 1;; ++attempt) {
        if (step())
            return true;
        if (attempt == kAttempts || !isPassing(::GetLastError()))
            return false;
        ::Sleep(50);
    }
}

bool moveOver(const std::wstring& from, const std::wstring& to) {
    return retried([&] {
        return ::MoveFileExW(from.c_str(), to.c_str(),
                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    });
}

} // namespace

namespace {

// The attributes a file keeps when it is replaced.
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// The file a replace of `path` writes, absolute, or why the replace is
// refused. Both writeRefusal() and prepareReplacement() ask here, so that
// they agree.
Expected<fs::path, FileError> replaceTarget(const fs::path& path) {
    const auto resolved = detail::writeTarget(path);
    if (!resolved)
        return Failure{resolved.error()};
    fs::path target = absolutePath(resolved.value());
    const std::wstring targetName = systemPath(target);
    const DWORD attributes = ::GetFileAttributesW(targetName.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return target;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return failure(path, std::make_error_code(std::errc::is_a_directory));
    // ReplaceFileW refuses a read-only file as well, but only after the new
    // content is written, and with a message that does not say why.
    if (attributes & FILE_ATTRIBUTE_READONLY)
        return refused(path, FileError::Refusal::ReadOnly);
    if (linkCount(targetName) > 1)
        return refused(path, FileError::Refusal::SeveralLinks);
    return target;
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
    fs::path target = std::move(found).value();

    fs::path temporary;
    std::wstring temporaryName;
    Handle file;
    // A name given is the one wanted: no other is tried.
    const int attempts = uniquePart.empty() ? 16 : 1;
    for (int attempt = 0; attempt < attempts && !file.valid(); ++attempt) {
        temporary =
            temporarySibling(target, uniquePart.empty() ? uniqueSuffix() : std::string(uniquePart));
        temporaryName = systemPath(temporary);
        // Hidden until it takes the target's place (commitReplacement()), so
        // that a crash leaves nothing in sight.
        file = Handle(::CreateFileW(temporaryName.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_HIDDEN, nullptr));
        if (!file.valid() && ::GetLastError() != ERROR_FILE_EXISTS)
            break;
    }
    if (!file.valid())
        return failure(path, lastError());

    const auto abandon = [&](std::error_code code) {
        if (file.valid())
            file.close();
        ::DeleteFileW(temporaryName.c_str());
        return failure(path, code);
    };
    while (!bytes.empty()) {
        DWORD written = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        if (!::WriteFile(file.get(), bytes.data(), chunk, &written, nullptr))
            return abandon(lastError());
        bytes.remove_prefix(written);
    }
    if (!::FlushFileBuffers(file.get()))
        return abandon(lastError());
    if (!file.close())
        return abandon(lastError());
    return PreparedReplacement{std::move(target), std::move(temporary)};
}

detail::Commit detail::commit(const PreparedReplacement& prepared) {
    // Absolute again: a replacement may come from elsewhere than
    // prepareReplacement() (one left by a crash).
    const std::wstring targetName = systemPathOf(prepared.target);
    const std::wstring temporaryName = systemPathOf(prepared.temporary);
    // A temporary file kept for another try is hidden again, best effort.
    const auto failed = [&](std::error_code code, bool onlyCopy = false) {
        ::SetFileAttributesW(temporaryName.c_str(), FILE_ATTRIBUTE_HIDDEN);
        return Commit{failure(prepared.target, code), onlyCopy};
    };
    // What holds the target's name now, which need not be the file that held
    // it when the replacement was prepared.
    const DWORD attributes = ::GetFileAttributesW(targetName.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return failed(std::make_error_code(std::errc::is_a_directory));
    // The attributes the file is to have, set here rather than left to
    // ReplaceFileW: Windows' gives the new file the old one's, but Wine's
    // keeps the new file's own, and a moved file keeps its own anyway.
    const DWORD kept = exists && (attributes & kKeptAttributes) != 0 ? attributes & kKeptAttributes
                                                                     : FILE_ATTRIBUTE_NORMAL;
    if (!retried([&] { return ::SetFileAttributesW(temporaryName.c_str(), kept) != 0; }))
        return failed(lastError());
    if (exists) {
        // The old file goes to a name of the temporary files' pattern, so
        // that it can be put back, and a crash meanwhile leaves a file that
        // the next save removes.
        const std::wstring backupName =
            systemPath(temporarySibling(absolutePath(prepared.target), platform::uniqueSuffix()));
        // ReplaceFileW keeps the old file's attributes and security descriptor.
        const bool replaced = retried([&] {
            return ::ReplaceFileW(targetName.c_str(), temporaryName.c_str(), backupName.c_str(),
                                  REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0;
        });
        const std::error_code error = lastError();
        if (replaced) {
            ::DeleteFileW(backupName.c_str()); // best effort: a stale one goes with a later save
            return {};
        }
        switch (error.value()) {
        case ERROR_UNABLE_TO_MOVE_REPLACEMENT:
            // With a backup name both files keep their names.
            return failed(error);
        case ERROR_UNABLE_TO_MOVE_REPLACEMENT_2:
            // The old file is at the backup name, the new one at its
            // temporary name: the new one takes the target's name, or the
            // old one goes back. The temporary file is never deleted while
            // it is the only copy of the new content.
            if (moveOver(temporaryName, targetName)) {
                ::DeleteFileW(backupName.c_str());
                return {};
            }
            if (moveOver(backupName, targetName))
                return failed(error);
            return failed(error, true); // both under temporary names
        case ERROR_FILE_NOT_FOUND:
            break; // the target was removed meanwhile: the new file is moved into place
        default:
            // ERROR_UNABLE_TO_REMOVE_REPLACED and the rest leave both files
            // as they were.
            return failed(error);
        }
    }
    if (!moveOver(temporaryName, targetName))
        return failed(lastError());
    return {};
}

void discardReplacement(const PreparedReplacement& prepared) {
    ::DeleteFileW(systemPathOf(prepared.temporary).c_str());
}

// MOVEFILE_WRITE_THROUGH and ReplaceFileW leave nothing to flush.
void syncFolder(const fs::path&) {}

std::size_t removeStaleTemporaries(const fs::path& target, fs::file_time_type before) {
    const fs::path absolute = absolutePath(target);
    const fs::path folder = absolute.parent_path();
    // Only the names that begin with the target's: no need to list the folder.
    WIN32_FIND_DATAW found{};
    const std::wstring pattern =
        systemPath(folder / (L"." + absolute.filename().native() + L".*.tmp"));
    HANDLE search = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found,
                                       FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    const std::wstring wideTarget = absolute.filename().native();
    const std::string targetName = narrow(wideTarget.c_str(), static_cast<int>(wideTarget.size()));
    // `before` in the FILETIME's count (100 ns since 1601), through the
    // distance from now on either clock.
    FILETIME now{};
    ::GetSystemTimePreciseAsFileTime(&now);
    const auto ago =
        std::chrono::duration_cast<std::chrono::duration<long long, std::ratio<1, 10000000>>>(
            fs::file_time_type::clock::now() - before);
    const long long beforeTicks =
        static_cast<long long>((ULARGE_INTEGER{{now.dwLowDateTime, now.dwHighDateTime}}).QuadPart) -
        ago.count();
    std::size_t removed = 0;
    do {
        if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))
            continue;
        const std::string name =
            narrow(found.cFileName, static_cast<int>(std::wcslen(found.cFileName)));
        const auto of = temporaryTargetName(name);
        if (!of || *of != targetName)
            continue;
        ULARGE_INTEGER written{};
        written.LowPart = found.ftLastWriteTime.dwLowDateTime;
        written.HighPart = found.ftLastWriteTime.dwHighDateTime;
        if (static_cast<long long>(written.QuadPart) >= beforeTicks)
            continue;
        if (::DeleteFileW(systemPath(folder / found.cFileName).c_str()))
            ++removed;
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return removed;
}

bool isLink(const fs::path& path) {
    WIN32_FIND_DATAW found{};
    const std::wstring name = systemPathOf(path);
    const DWORD attributes = ::GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return false;
    // The reparse tag tells a link or a junction from, say, a file that
    // cloud sync keeps online only.
    HANDLE search = ::FindFirstFileExW(name.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                                       nullptr, 0);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    ::FindClose(search);
    return found.dwReserved0 == IO_REPARSE_TAG_SYMLINK ||
           found.dwReserved0 == IO_REPARSE_TAG_MOUNT_POINT;
}

Expected<fs::path, FileError> resolvedPath(const fs::path& path) {
    Handle file(::CreateFileW(systemPathOf(path).c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file.valid())
        return failure(path, lastError());
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetFinalPathNameByHandleW(
            file.get(), name.data(), static_cast<DWORD>(name.size()), FILE_NAME_NORMALIZED);
        if (length == 0)
            return failure(path, lastError());
        const bool fitted = length < name.size();
        name.resize(length);
        if (fitted)
            break;
    }
    // The plain form where it has one, as the rest of the program names paths.
    if (name.starts_with(LR"(\\?\UNC\)"))
        return fs::path(LR"(\\)" + name.substr(8));
    if (name.starts_with(LR"(\\?\)") && name.size() < MAX_PATH - 12 + 4)
        return fs::path(name.substr(4));
    return fs::path(name);
}

Expected<void, FileError> createFolders(const fs::path& folder) {
    const fs::path absolute = absolutePath(folder);
    const std::wstring name = systemPath(absolute);
    const DWORD attributes = ::GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY)
            return {};
        return failure(folder, std::make_error_code(std::errc::not_a_directory));
    }
    const fs::path parent = absolute.parent_path();
    if (!parent.empty() && parent != absolute)
        if (auto made = createFolders(parent); !made)
            return made;
    if (!::CreateDirectoryW(name.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS)
        return failure(folder, lastError());
    return {};
}

Expected<void, FileError> moveFileNoReplace(const fs::path& from, const fs::path& to) {
    const std::wstring source = systemPathOf(from);
    const std::wstring target = systemPathOf(to);
    // Without MOVEFILE_REPLACE_EXISTING, an existing target is refused.
    if (!retried([&] {
            return ::MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH) != 0;
        }))
        return failure(from, lastError());
    return {};
}

// Opened without sharing, a second open of the file fails with a sharing
// violation, in this process as in any other, and the system closes the
// handle of a process that dies, which deletes the file.
Expected<ExclusiveLock, FileError> ExclusiveLock::tryAcquire(const fs::path& file) {
    const HANDLE handle =
        ::CreateFileW(systemPathOf(file).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr,
                      OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return failure(file, lastError());
    ExclusiveLock lock;
    lock.file_ = file;
    lock.handle_ = reinterpret_cast<long long>(handle);
    lock.owner_ = static_cast<long long>(::GetCurrentProcessId());
    return lock;
}

void ExclusiveLock::release() {
    if (handle_ == -1)
        return;
    ::CloseHandle(reinterpret_cast<HANDLE>(std::exchange(handle_, -1))); // deletes the file
}

} // namespace kestrune::platform
