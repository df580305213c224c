#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune::bench {

// The names an equipment file refers to, each in the list it names.
struct EquipmentReferences {
    std::string needClass = "class0";
    std::string templateName = "template0";
    std::string unappraisedTemplate = "新建文件";
    std::string basicEntry = "basic0";
    std::string randomEntry = "random0";
};

// A typical equipment file as the editor writes it, with a description of
// `descriptionLines` lines.
std::string typicalEquipment(const std::string& name, std::size_t descriptionLines = 2,
                             const EquipmentReferences& references = {});

// A typical equipment file of the realistic tree: a mixed-case name with
// spaces, and references as realistic names.
std::string realisticEquipment();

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

// `count` different names as a module's authors give them, the same for the
// same seed: ASCII words with and without separators ("equip_12345",
// "Sword of Dawn 3"), Chinese ("装备青龙945"), digits, spaces, upper and
// lower case, prefixes shared by many names and by few. `kind` ("equip",
// "template", ...) is the word many of them start with.
std::vector<std::string> realisticNames(std::size_t count, std::string_view kind,
                                        std::uint64_t seed);

// A realistic content tree: realistic names in every folder, each equipment
// file and gem referring to names spread evenly over the lists, and about
// 2 % of them naming a file that does not exist.
void makeRealisticContentTree(const std::filesystem::path& root, std::size_t equipment,
                              std::uint64_t seed = 15);

// makePanelTree() with realistic names (and "typical" among them).
void makeRealisticPanelTree(const std::filesystem::path& root, std::size_t names,
                            std::uint64_t seed = 15);

// A content tree with `equipment` equipment files and, in proportion,
// templates, classes and entries, below `root`, with the start folder
// `root/editor`. Made once; later calls find it complete and return.
void makeContentTree(const std::filesystem::path& root, std::size_t equipment);

} // namespace kestrune::bench
