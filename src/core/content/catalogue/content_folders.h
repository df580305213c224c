#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace kestrune {

// Head entries of the equipment list and of the template and basic-entry lists.
inline constexpr std::string_view kNewEquipment = "新建装备";
inline constexpr std::string_view kNewFile = "新建文件";

// The folders of the content tree whose file names the editor lists, in the
// order they are read at start.
enum class ListId : std::uint8_t {
    Equipment,
    Templates,
    Classes,
    BasicEntries,
    RandomEntries,
    Gems, // the gem editor's files
};
inline constexpr std::size_t kListCount = 6;

struct ContentFolder {
    ListId list;
    std::array<std::string_view, 4> pieces; // below the content root; unused pieces empty
    std::string_view head;                  // the list's head entry, or none
    // The head entry of the folder's file box in its editor: picking it starts
    // a new file from the kind's defaults. The random entries' list has no
    // head entry of its own, but their editor's box has one.
    std::string_view fileBoxHead;
    std::string_view noun;       // what one of its files is, for messages: "职业"
    bool reportedAtStart = true; // a missing folder is named in the start-up notice
    // The name `kestrune rename` takes for its files; none where nothing
    // names them.
    std::string_view renameKind = {};
};

const std::array<ContentFolder, kListCount>& contentFolders();
const ContentFolder& contentFolder(ListId list);

// The folder below `contentRoot`, normalised, without a trailing separator.
std::filesystem::path folderPath(const std::filesystem::path& contentRoot, ListId list);

} // namespace kestrune
