#pragma once

#include "content_folders.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Who names a file, read from the module as it is on disk now (not from the
// lists shown at start): what a delete must tell the user first.
namespace kestrune {

struct FileNamer {
    ListId list = ListId::Equipment; // the naming file's list
    std::string name;                // and its name
    std::vector<std::string> keys;   // where it names the file: "template", "gems"
};

struct FileNamers {
    std::vector<FileNamer> files; // in catalogue order
    // Files of the kinds that can name it that could not be read: they may name it too.
    std::size_t unread = 0;
};

// Every file of the module at `root` that names `name` of `list`.
FileNamers namersOf(const std::filesystem::path& root, ListId list, std::string_view name);

} // namespace kestrune
