// Windows implementation of platform_file.h.
#include "platform_file_shared.h"

#include <algorithm>
#include <cstdio>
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

bool standardErrorIsTerminal() {
    DWORD mode = 0;
    return ::GetConsoleMode(::GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

void prepareProcess() {}

Expected<FolderListing, FileError> listFolder(const fs::path& folder, std::string_view suffix) {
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
    Handle file(::CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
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
    return readFile(folder_ / std::u8string(name.begin(), name.end()), maxBytes);
}

Expected<void, FileError> writeFileAtomically(const fs::path& path, std::string_view bytes) {
    const auto resolved = detail::writeTarget(path);
    if (!resolved)
        return Failure{resolved.error()};
    const fs::path target = absolutePath(resolved.value());
    const std::wstring targetName = systemPath(target);
    const DWORD attributes = ::GetFileAttributesW(targetName.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return failure(path, std::make_error_code(std::errc::is_a_directory));

    std::wstring temporaryName;
    Handle file;
    for (int attempt = 0; attempt < 16 && !file.valid(); ++attempt) {
        temporaryName = systemPath(temporarySibling(target, uniqueSuffix()));
        file = Handle(::CreateFileW(temporaryName.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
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
    // ReplaceFileW gives the new file the old one's attributes; Wine's keeps
    // the new file's own, so the ones that matter are set on it beforehand.
    constexpr DWORD kKept =
        FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    if (exists && (attributes & kKept) != 0) {
        FILE_BASIC_INFO basic{};
        basic.FileAttributes = attributes & kKept;
        if (!::SetFileInformationByHandle(file.get(), FileBasicInfo, &basic, sizeof basic))
            return abandon(lastError());
    }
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
    const auto moveIntoPlace = [&] {
        return ::MoveFileExW(temporaryName.c_str(), targetName.c_str(),
                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    };
    if (exists) {
        // ReplaceFileW keeps the old file's attributes and security descriptor,
        // and refuses a read-only file.
        if (::ReplaceFileW(targetName.c_str(), temporaryName.c_str(), nullptr,
                           REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr))
            return {};
        const std::error_code error = lastError();
        if (error.value() == ERROR_UNABLE_TO_MOVE_REPLACEMENT) {
            // The old file is gone and the new content has only its temporary
            // name: it takes the target's, or stays where it is.
            if (moveIntoPlace())
                return {};
            return failure(path, lastError());
        }
        // Anything else but a target removed meanwhile leaves both files as
        // they were.
        if (error.value() != ERROR_FILE_NOT_FOUND)
            return abandon(error);
    }
    if (!moveIntoPlace())
        return abandon(lastError());
    return {};
}

} // namespace kestrune::platform
