#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune::testing {

// A fresh folder below the system's temporary folder, removed with its
// contents when the object goes.
class TempFolder {
public:
    TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();

    const std::filesystem::path& path() const { return path_; }

    // Writes `content` to the UTF-8 relative path, creating folders on the way.
    std::filesystem::path write(std::string_view relative, std::string_view content) const;
    std::filesystem::path makeFolder(std::string_view relative) const;

private:
    std::filesystem::path path_;
};

std::string readBytes(const std::filesystem::path& path);

// The names of the entries in a folder, sorted.
std::vector<std::string> entryNames(const std::filesystem::path& folder);

// Makes a file read-only (for everyone on POSIX, the attribute on Windows),
// or writable by its owner again.
void makeReadOnly(const std::filesystem::path& file, bool readOnly);

} // namespace kestrune::testing
