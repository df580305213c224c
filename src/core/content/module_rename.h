#pragma once

#include "content_catalogue.h"
#include "file_name_rules.h"
#include "platform_file.h"
#include "reference_index.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Renaming a file of the module together with every reference to it: the
// file takes its new name, and each file that names it has that value
// changed, every other key, value and comment kept as it was.
namespace kestrune {

// A file that names the renamed one, and its new content.
struct RenameEdit {
    std::filesystem::path file;
    std::vector<std::string> keys = {}; // the dotted keys whose value changes
    std::string bytes = {};
};

struct RenamePlan {
    ListId list;
    std::string from;
    std::string to;
    std::filesystem::path fromFile;
    std::filesystem::path toFile;
    std::vector<RenameEdit> edits = {}; // in catalogue order
};

// Why nothing is renamed.
struct RenameRefusal {
    enum class Reason {
        NotListed,  // `from` is no file of the list
        BadName,    // `to` breaks a name rule: `nameProblem`
        Taken,      // `to` names an existing file, case ignored: `taken`
        Unreadable, // files that name `from` cannot be read or written back: `files`
    };
    Reason reason = Reason::NotListed;
    std::optional<FileNameProblem> nameProblem = {};
    std::string taken = {};
    std::vector<std::filesystem::path> files = {};
};

Expected<RenamePlan, RenameRefusal> planRename(const ContentCatalogue& catalogue,
                                               const ReferenceIndex& index, ListId list,
                                               std::string_view from, std::string_view to);

struct RenameOutcome {
    bool renamed = false;                         // the file took its new name
    std::vector<std::filesystem::path> changed;   // references rewritten
    std::vector<std::filesystem::path> unchanged; // references not rewritten
    std::optional<platform::FileError> error;     // what stopped it
};

// Renames the file, then rewrites each reference through the safe write, on
// a few threads; starts no further write after a failure, and says which
// files changed and which did not.
RenameOutcome commitRename(const RenamePlan& plan);

} // namespace kestrune
