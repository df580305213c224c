#include "content_folders.h"

namespace kestrune {

namespace fs = std::filesystem;

namespace {

// Each row stands at its list's place, so that a list finds its folder at once.
constexpr bool inListOrder(const std::array<ContentFolder, kListCount>& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (static_cast<std::size_t>(rows[i].list) != i || rows[i].pieces[0].empty())
            return false;
    return true;
}

} // namespace

const std::array<ContentFolder, kListCount>& contentFolders() {
    static constexpr std::array<ContentFolder, kListCount> folders = {{
        {ListId::Equipment, {"Modules", "Equip", "Equips"}, kNewEquipment, kNewEquipment, "装备"},
        {ListId::Templates,
         {"Modules", "Equip", "Templates"},
         kNewFile,
         kNewFile,
         "模板",
         true,
         "template"},
        {ListId::Classes, {"Modules", "Occupation", "Occupation"}, {}, {}, "职业", true, "class"},
        {ListId::BasicEntries,
         {"Modules", "Equip", "Entry", "Basic"},
         kNewFile,
         kNewFile,
         "固定词条",
         true,
         "basic"},
        {ListId::RandomEntries,
         {"Modules", "Equip", "Entry", "Random"},
         {},
         kNewFile,
         "随机词条",
         true,
         "random"},
        // A module without gems is common: the gem editor says so itself.
        {ListId::Gems, {"Modules", "Equip", "Gems"}, kNewFile, kNewFile, "宝石", false, "gem"},
    }};
    static_assert(inListOrder(folders));
    return folders;
}

const ContentFolder& contentFolder(ListId list) {
    return contentFolders()[static_cast<std::size_t>(list)];
}

fs::path folderPath(const fs::path& contentRoot, ListId list) {
    fs::path folder = contentRoot;
    for (const std::string_view piece : contentFolder(list).pieces)
        if (!piece.empty())
            folder /= fs::path(piece);
    folder = folder.lexically_normal();
    if (!folder.has_filename() && folder.has_relative_path())
        folder = folder.parent_path();
    return folder;
}

} // namespace kestrune
