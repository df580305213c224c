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

// Typical files of the other kinds, as the formatter writes them.
std::string typicalTemplate();
std::string typicalEntry();
std::string typicalGem();

// A content tree for the template, entry and gem editors: `names` files in
// each of their folders (the typical file of the kind, under the names
// "typical" and N), and a few in the others. Made once.
void makePanelTree(const std::filesystem::path& root, std::size_t names);

// A content tree with `equipment` equipment files and, in proportion,
// templates, classes and entries, below `root`, with the start folder
// `root/editor`. Made once; later calls find it complete and return.
void makeContentTree(const std::filesystem::path& root, std::size_t equipment);

} // namespace kestrune::bench
