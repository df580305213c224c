#pragma once

#include <filesystem>
#include <optional>

// Symbolic links and junctions in a module: a file or folder of the module
// may be one, but nothing is written through one that leads out of it.
namespace kestrune {

struct LinkOutside {
    std::filesystem::path link;   // the file or folder that is the link
    std::filesystem::path target; // where it leads, every link on the way followed
    bool loop = false;            // it leads round to itself: it cannot be followed to an end
};

// The first link on the way from `root` down to `path` (the path itself
// included) whose target lies outside `root`. A link whose target does not
// exist counts as leading outside: a write would create a file there.
// Nothing for an empty root or a path not below it.
std::optional<LinkOutside> linkOutside(const std::filesystem::path& root,
                                       const std::filesystem::path& path);

// The top folder of the module that holds `file`, for a file given by name:
// the folder above the nearest "Modules" folder on its path, else the
// file's own folder.
std::filesystem::path moduleRootOf(const std::filesystem::path& file);

} // namespace kestrune
