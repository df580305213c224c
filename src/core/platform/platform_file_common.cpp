#include "platform_file.h"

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

} // namespace kestrune::platform
