// Windows implementation of platform_file.h.
#include "platform_file_shared.h"

#include <cstdio>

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

bool standardErrorIsTerminal() {
    DWORD mode = 0;
    return ::GetConsoleMode(::GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

void prepareProcess() {}

Expected<FolderListing, FileError> listFolder(const fs::path& folder, std::string_view suffix) {
    WIN32_FIND_DATAW found{};
    const fs::path pattern = folder / L"*";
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
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return failure(path, std::make_error_code(std::errc::is_a_directory));
    Handle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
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
    const fs::path& target = resolved.value();
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return failure(path, std::make_error_code(std::errc::is_a_directory));

    fs::path temporary;
    Handle file;
    for (int attempt = 0; attempt < 16 && !file.valid(); ++attempt) {
        temporary = temporarySibling(target, uniqueSuffix());
        file = Handle(::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.valid() && ::GetLastError() != ERROR_FILE_EXISTS)
            break;
    }
    if (!file.valid())
        return failure(path, lastError());

    const auto abandon = [&](std::error_code code) {
        if (file.valid())
            file.close();
        ::DeleteFileW(temporary.c_str());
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
    // ReplaceFileW keeps the old file's attributes and security descriptor.
    if (exists) {
        if (::ReplaceFileW(target.c_str(), temporary.c_str(), nullptr,
                           REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr))
            return {};
    }
    if (!::MoveFileExW(temporary.c_str(), target.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return abandon(lastError());
    return {};
}

} // namespace kestrune::platform
