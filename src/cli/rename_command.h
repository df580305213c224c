#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

namespace kestrune::cli {

struct RenameOptions {
    std::string kind; // one of renamableListNames()
    std::string from;
    std::string to;
    // The content tree's top folder; none: the working folder or its parent,
    // whichever holds a "Modules" folder (moduleRootFor).
    std::optional<std::filesystem::path> root = {};
    bool dryRun = false; // print what would change, change nothing
};

// `kestrune rename`: renames a file of the module and changes every
// reference to it in place, as one change, printing each. Returns 0 when all
// was done (or, with --dry-run, could be), 2 when there is no module, or it
// was refused or failed, in which case nothing changed.
int runRename(const RenameOptions& options, std::ostream& out, std::ostream& errors);

} // namespace kestrune::cli
