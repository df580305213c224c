#include "platform_file_shared.h"

#include <cstdio>
#include <random>

namespace kestrune::platform {

std::filesystem::path temporarySibling(const std::filesystem::path& target,
                                       std::string_view uniquePart) {
    // A dot in front keeps the file out of sight on POSIX; the ".tmp" ending
    // keeps it out of the catalogue's ".yml" lists should a crash leave it.
    std::u8string name = u8".";
    const std::u8string targetName = target.filename().u8string();
    // Leave room below the usual 255-byte name limit.
    name += targetName.size() <= 200 ? targetName : std::u8string(u8"kestrune");
    name += u8".";
    name.append(uniquePart.begin(), uniquePart.end());
    name += u8".tmp";
    return target.parent_path() / name;
}

namespace detail {

Failure<FileError> failure(const std::filesystem::path& path, std::error_code code) {
    return Failure{FileError{path, code, errorMessage(code)}};
}

Expected<std::filesystem::path, FileError> writeTarget(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, error)))
        return path;
    std::filesystem::path target = std::filesystem::canonical(path, error);
    if (error)
        return failure(path, error);
    return target;
}

std::string uniqueSuffix(std::uint64_t processId) {
    static std::mt19937_64 generator{std::random_device{}() ^ (processId << 32)};
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(generator()));
    return text;
}

} // namespace detail

} // namespace kestrune::platform
