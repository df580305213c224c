#pragma once

#include "content_catalogue.h"
#include "module_check.h"
#include "module_links.h"

#include <cstddef>
#include <filesystem>
#include <string_view>
#include <vector>

namespace kestrune {

// Names that Windows would refuse, or take for another file's, by row.
std::vector<std::vector<Finding>> nameFindings(const ContentCatalogue& catalogue, ListId list);
// What writes that were killed left in a folder.
std::vector<Finding> temporaryFindings(const std::filesystem::path& folder);
// A folder that could not be read, why in the system's words.
Finding folderUnreadable(std::string_view reason);
// A folder with `skipped` file names that are not UTF-8.
Finding namesNotUtf8(std::size_t skipped);
// A folder that is a link leading out of the module: its files not read.
Finding folderLinkOutside(const LinkOutside& link);
// A change to several files that was cut short and is not yet finished.
Finding unfinishedChange(const std::filesystem::path& journal);

} // namespace kestrune
