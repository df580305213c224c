#pragma once

#include "content_catalogue.h"
#include "file_name_rules.h"
#include "module_change.h"
#include "module_links.h"
#include "platform_file.h"
#include "yaml_in_place.h"
#include "yaml_reader.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Renaming a file of the module together with every reference to it: the
// file takes its new name, and each file that names it has only those
// values changed in place, every other byte kept. The plan is made from the
// module as it is on disk now, and carried out as one change (module_change.h).
namespace kestrune {

// A file that names the renamed one, and its new content.
struct RenameEdit {
    std::filesystem::path file;
    ListId list = ListId::Equipment; // the naming file's list
    std::string name;                // and its name
    std::vector<std::string> keys;   // where it names it: "template", "gems[1]"
    std::string before;              // the file as read
    std::string after;               // with the new name
};

struct RenamePlan {
    std::filesystem::path root;
    ListId list = ListId::Templates;
    std::string from;
    std::string to;
    std::filesystem::path fromFile;
    std::filesystem::path toFile;
    std::string fromBytes;         // the renamed file as read: it must be so when it moves
    std::vector<RenameEdit> edits; // in catalogue order
};

// A file that keeps the rename from being made, and why.
struct RenameBlocker {
    enum class Why {
        Unreadable,   // it cannot be read: `fileError`
        NotYaml,      // it does not read as YAML but holds the name: `readError`
        DuplicateKey, // it names the file and gives a key twice: `duplicate`
        Unwritable,   // it may not be replaced: read-only, other hard links (`fileError`)
        LinkOutside,  // it, or a folder on its way, is a link out of the module: `link`
        LinkLoop,     // it is a link that leads back to itself
        NotInPlace,   // the name cannot be changed alone in it: `inPlace`
        NamesNotUtf8, // the folder holds `count` files whose names are not UTF-8
    };
    std::filesystem::path file; // the folder for NamesNotUtf8
    Why why = Why::Unreadable;
    std::optional<platform::FileError> fileError = std::nullopt;
    std::optional<yaml::ReadError> readError = std::nullopt;
    std::optional<yaml::DuplicateKey> duplicate = std::nullopt;
    std::optional<LinkOutside> link = std::nullopt;
    std::optional<yaml::InPlaceProblem> inPlace = std::nullopt;
    std::size_t count = 0;
};

// Why nothing is renamed.
struct RenameRefusal {
    enum class Reason {
        NotListed, // `from` is no file of the list
        BadName,   // `to` breaks a name rule: `nameProblem`
        Taken,     // `to` names an existing file, case ignored: `taken`
        Blocked,   // files that would have to change cannot be: `blockers`, in catalogue order
    };
    Reason reason = Reason::NotListed;
    std::optional<FileNameProblem> nameProblem = {};
    std::string taken = {};
    std::vector<RenameBlocker> blockers = {};
};

// Plans the rename of `from` of `list` to `to` in the module at `root` from
// what its folders and files hold now: every file of a kind that can name
// the file is read, and every one that cannot be read or changed in place
// is listed, before anything changes.
Expected<RenamePlan, RenameRefusal> planRename(const std::filesystem::path& root, ListId list,
                                               std::string_view from, std::string_view to);

// Carries the plan out as one change: all of it, or nothing.
Expected<void, ChangeFailure> commitRename(const RenamePlan& plan,
                                           const ChangeProgress& progress = {});

// Takes a committed plan back as one change: the file moves back and every
// file that names it gets its bytes as they were, all or nothing, refused
// (ChangedSince) where a file no longer holds what the rename wrote.
Expected<void, ChangeFailure> undoRename(const RenamePlan& plan,
                                         const ChangeProgress& progress = {});

// The plan that takes a committed one back: the other way, each edit's
// bytes swapped.
RenamePlan reversed(const RenamePlan& plan);

// The kinds of file `rename` takes by name ("template", "gem", ...), from
// the content folders' table.
std::optional<ListId> renamableListNamed(std::string_view kind);
std::vector<std::string_view> renamableListNames();

} // namespace kestrune
