#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune {

// Head entries of the equipment list and of the template and basic-entry lists.
inline constexpr std::string_view kNewEquipment = "新建装备";
inline constexpr std::string_view kNewFile = "新建文件";

using NameList = std::vector<std::string>;

// Something the catalogue could not read; the lists are built regardless.
struct CatalogueProblem {
    enum class Kind {
        FolderUnreadable, // missing, not a folder, or not listable
        NamesSkipped,     // entries whose names are not valid UTF-8 text
    };
    Kind kind;
    std::filesystem::path folder;
    std::string reason;      // the system's message, for FolderUnreadable
    std::size_t skipped = 0; // for NamesSkipped
};

// The names of the content tree's files, read once at start.
struct ContentCatalogue {
    std::filesystem::path contentRoot;
    std::filesystem::path l1; // equipment folder, normalised, no trailing separator
    NameList ll3;             // equipment, "新建装备" first (the main-file list `ll4` too)
    NameList t3;              // templates, "新建文件" first (also `t4`)
    NameList o3;              // classes
    NameList b3;              // basic entries, "新建文件" first (also `b4`)
    NameList r3;              // random entries
    std::vector<CatalogueProblem> problems;

    const NameList& ll4() const { return ll3; }
    const NameList& t4() const { return t3; }
    const NameList& b4() const { return b3; }

    // Whether `mainFile` is in the equipment list built at start (exactly).
    bool listsEquipment(std::string_view mainFile) const;
    // The file of an equipment: `l1`, a separator, the name and ".yml".
    std::filesystem::path equipmentFile(std::string_view mainFile) const;
};

// The parent of the working directory, absolute and normalised.
std::filesystem::path contentRootFor(const std::filesystem::path& workingDirectory);

// Builds every list, in the order equipment, templates, classes, basic
// entries, random entries. Never throws.
ContentCatalogue buildCatalogue(const std::filesystem::path& workingDirectory);

// The names of a folder's entries that end in ".yml" (case-sensitive), with
// that ending removed once, sorted by name ignoring ASCII case and then by
// code point, after `head` when one is given. Problems are appended to
// `problems`.
NameList listYmlNames(const std::filesystem::path& folder, std::vector<CatalogueProblem>& problems,
                      std::string_view head = {});

} // namespace kestrune
