#include "platform_file_shared.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <random>
#include <utility>

namespace kestrune::platform {

std::filesystem::path temporarySibling(const std::filesystem::path& target,
                                       std::string_view uniquePart) {
    // A dot in front keeps the file out of sight on POSIX (Windows gives it
    // the hidden attribute); the ".tmp" ending keeps it out of the
    // catalogue's ".yml" lists should a crash leave it.
    std::u8string name = u8".";
    const std::u8string targetName = target.filename().u8string();
    // Leave room below the usual 255-byte name limit.
    name += targetName.size() <= 200 ? targetName : std::u8string(u8"kestrune");
    name += u8".";
    name.append(uniquePart.begin(), uniquePart.end());
    name += u8".tmp";
    return target.parent_path() / name;
}

std::optional<std::string> temporaryTargetName(std::string_view entryName) {
    constexpr std::size_t kHexDigits = 16;
    constexpr std::string_view kEnding = ".tmp";
    if (entryName.size() < 1 + 1 + 1 + kHexDigits + kEnding.size() || entryName[0] != '.' ||
        !entryName.ends_with(kEnding))
        return std::nullopt;
    entryName.remove_suffix(kEnding.size());
    const std::string_view hex = entryName.substr(entryName.size() - kHexDigits);
    if (!std::all_of(hex.begin(), hex.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }))
        return std::nullopt;
    entryName.remove_suffix(kHexDigits);
    if (!entryName.ends_with('.'))
        return std::nullopt;
    return std::string(entryName.substr(1, entryName.size() - 2));
}

namespace detail {

Failure<FileError> failure(const std::filesystem::path& path, std::error_code code) {
    return Failure{FileError{path, code, errorMessage(code)}};
}

ErrorMeaning genericMeaning(const std::error_condition& condition) {
    using std::errc;
    static constexpr std::pair<errc, ErrorMeaning> table[] = {
        {errc::permission_denied, ErrorMeaning::NoPermission},
        {errc::operation_not_permitted, ErrorMeaning::NoPermission},
        {errc::no_space_on_device, ErrorMeaning::DiskFull},
        {errc::read_only_file_system, ErrorMeaning::ReadOnlyFileSystem},
        {errc::filename_too_long, ErrorMeaning::NameTooLong},
        {errc::no_such_file_or_directory, ErrorMeaning::NotFound},
        {errc::is_a_directory, ErrorMeaning::IsAFolder},
        {errc::not_a_directory, ErrorMeaning::NotAFolder},
        {errc::too_many_symbolic_link_levels, ErrorMeaning::TooManyLinkLevels},
        {errc::too_many_links, ErrorMeaning::TooManyLinks},
        {errc::text_file_busy, ErrorMeaning::InUse},
        {errc::device_or_resource_busy, ErrorMeaning::InUse},
        {errc::resource_unavailable_try_again, ErrorMeaning::InUse}, // a lock held elsewhere
    };
    for (const auto& [code, meaning] : table)
        if (condition == code)
            return meaning;
    return ErrorMeaning::Other;
}

Expected<std::filesystem::path, FileError> writeTarget(const std::filesystem::path& path) {
    if (!isLink(path))
        return path;
    return resolvedPath(path);
}

std::string uniqueSuffix(std::uint64_t processId) {
    static std::mutex mutex;
    static std::mt19937_64 generator{std::random_device{}() ^ (processId << 32)};
    std::uint64_t drawn = 0;
    {
        const std::lock_guard lock(mutex);
        drawn = generator();
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(drawn));
    return text;
}

} // namespace detail

Expected<void, FileError> commitReplacement(const PreparedReplacement& prepared) {
    return detail::commit(prepared).result;
}

Expected<void, FileError> writeFileAtomically(const std::filesystem::path& path,
                                              std::string_view bytes) {
    auto prepared = prepareReplacement(path, bytes);
    if (!prepared)
        return Failure{prepared.error()};
    detail::Commit committed = detail::commit(prepared.value());
    if (committed.result)
        return {};
    if (!committed.temporaryIsOnlyCopy)
        discardReplacement(prepared.value());
    FileError error = committed.result.error();
    error.path = path; // as the caller named it, a link unresolved
    return Failure{std::move(error)};
}

ExclusiveLock::ExclusiveLock(ExclusiveLock&& other) noexcept
    : file_(std::move(other.file_)), handle_(std::exchange(other.handle_, -1)),
      owner_(other.owner_) {}

ExclusiveLock& ExclusiveLock::operator=(ExclusiveLock&& other) noexcept {
    if (this != &other) {
        release();
        file_ = std::move(other.file_);
        handle_ = std::exchange(other.handle_, -1);
        owner_ = other.owner_;
    }
    return *this;
}

ExclusiveLock::~ExclusiveLock() {
    release();
}

} // namespace kestrune::platform
