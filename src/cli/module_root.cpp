#include "module_root.h"

#include "command_line_words.h"
#include "content_catalogue.h"
#include "path_text.h"

#include <system_error>

namespace kestrune::cli {

namespace {

namespace fs = std::filesystem;

bool holdsModules(const fs::path& folder) {
    std::error_code error;
    return fs::is_directory(folder / "Modules", error);
}

// Without the trailing separator that "a/b/" or "a/b/.." leave.
fs::path normalised(const fs::path& folder) {
    fs::path path = folder.lexically_normal();
    if (!path.has_filename() && path.has_relative_path())
        path = path.parent_path();
    return path;
}

} // namespace

std::optional<fs::path> moduleRootFor(const fs::path& workingDirectory) {
    std::error_code error;
    fs::path here = fs::absolute(workingDirectory, error);
    if (error)
        here = workingDirectory;
    here = normalised(here);
    if (holdsModules(here))
        return here;
    const fs::path parent = contentRootFor(here);
    if (parent != here && holdsModules(parent))
        return parent;
    return std::nullopt;
}

std::optional<fs::path> moduleRootOrSay(const std::optional<fs::path>& given,
                                        std::string_view command, std::ostream& errors) {
    if (given) {
        if (holdsModules(*given))
            return normalised(*given);
        errors << "kestrune " << command << ": " << messages::noModuleIn(displayPath(*given))
               << '\n';
        return std::nullopt;
    }
    std::error_code error;
    fs::path here = fs::current_path(error);
    if (error)
        here = "."; // gone, or out of reach
    else if (auto root = moduleRootFor(here))
        return root;
    errors << "kestrune " << command << ": " << messages::noModuleAround(displayPath(here)) << '\n';
    return std::nullopt;
}

} // namespace kestrune::cli
