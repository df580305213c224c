#pragma once

#include "content_catalogue.h"
#include "module_check.h"
#include "module_links.h"
#include "name_index.h"
#include "yaml_reader.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune {

// What the rules find in the text of one file of `list`, in the order a
// reader meets them.
std::vector<Finding> checkFileText(ListId list, std::string_view bytes,
                                   const ContentCatalogue& catalogue, const NameLookup& index);
namespace messages {
std::string danglingReference(std::string_view key, std::string_view name, ListId list);
std::string danglingItem(std::string_view key, std::size_t item, std::string_view name,
                         ListId list);
std::string emptyRecord();
} // namespace messages

// A file that could not be read at all.
Finding unreadableFile(const yaml::ReadError& error);
// A file that is a link leading out of the module: named, not read.
Finding linkOutsideFile(const LinkOutside& link);

} // namespace kestrune
