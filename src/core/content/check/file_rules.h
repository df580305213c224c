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

// Whether findings say which key they are about (Finding::key): the editor
// marks widgets by them; the module check, which prints none, leaves them out.
enum class FindingKeys { Left, Kept };

// What the rules find in the text of one file of `list`, in the order of
// its lines.
std::vector<Finding> checkFileText(ListId list, std::string_view bytes,
                                   const ContentCatalogue& catalogue, const NameLookup& index,
                                   FindingKeys keys = FindingKeys::Left);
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
