#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace kestrune::bench {

// A typical equipment file as the editor writes it, with a description of
// `descriptionLines` lines.
std::string typicalEquipment(const std::string& name, std::size_t descriptionLines = 2);

// A large general document: `sections` top-level keys, each a mapping of
// scalars of every kind, lines and a sequence of mappings.
std::string generalDocument(std::size_t sections);

// A content tree with `equipment` equipment files and, in proportion,
// templates, classes and entries, below `root`, with the start folder
// `root/editor`. Made once; later calls find it complete and return.
void makeContentTree(const std::filesystem::path& root, std::size_t equipment);

} // namespace kestrune::bench
