#include "content_catalogue.h"

#include "name_sort.h"
#include "path_text.h"
#include "platform_file.h"
#include "utf8.h"

#include <algorithm>

namespace kestrune {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kYml = ".yml";

fs::path withoutTrailingSeparator(fs::path path) {
    if (!path.has_filename() && path.has_relative_path())
        path = path.parent_path();
    return path;
}

fs::path folderBelow(const fs::path& root, std::initializer_list<const char*> pieces) {
    fs::path folder = root;
    for (const char* piece : pieces)
        folder /= piece;
    return withoutTrailingSeparator(folder.lexically_normal());
}

} // namespace

fs::path contentRootFor(const fs::path& workingDirectory) {
    return withoutTrailingSeparator((workingDirectory / "..").lexically_normal());
}

NameList listYmlNames(const fs::path& folder, std::vector<CatalogueProblem>& problems,
                      std::string_view head) {
    auto listing = platform::listFolder(folder, kYml);
    if (!listing) {
        problems.push_back(
            {CatalogueProblem::Kind::FolderUnreadable, folder, listing.error().reason, 0});
        return head.empty() ? NameList{} : NameList{std::string(head)};
    }
    std::size_t skipped = listing->unreadableNames;
    NameList& names = listing->names;
    const auto invalid = std::remove_if(
        names.begin(), names.end(), [](const std::string& name) { return !utf8::isValid(name); });
    skipped += static_cast<std::size_t>(names.end() - invalid);
    names.erase(invalid, names.end());
    if (skipped > 0)
        problems.push_back({CatalogueProblem::Kind::NamesSkipped, folder, {}, skipped});
    std::size_t sortFrom = 0;
    if (!head.empty()) {
        names.emplace_back(head);
        std::swap(names.front(), names.back());
        sortFrom = 1;
    }
    sortNames(names, sortFrom);
    return std::move(names);
}

bool ContentCatalogue::listsEquipment(std::string_view mainFile) const {
    return std::find(ll3.begin(), ll3.end(), mainFile) != ll3.end();
}

fs::path ContentCatalogue::equipmentFile(std::string_view mainFile) const {
    return l1 / pathFromUtf8(std::string(mainFile) + ".yml");
}

ContentCatalogue buildCatalogue(const fs::path& workingDirectory) {
    ContentCatalogue catalogue;
    catalogue.contentRoot = contentRootFor(workingDirectory);
    const fs::path& root = catalogue.contentRoot;
    auto& problems = catalogue.problems;

    catalogue.l1 = folderBelow(root, {"Modules", "Equip", "Equips"});
    catalogue.ll3 = listYmlNames(catalogue.l1, problems);
    catalogue.ll3.insert(catalogue.ll3.begin(), std::string(kNewEquipment));

    catalogue.t3 = listYmlNames(folderBelow(root, {"Modules", "Equip", "Templates"}), problems);
    catalogue.t3.insert(catalogue.t3.begin(), std::string(kNewFile));

    catalogue.o3 =
        listYmlNames(folderBelow(root, {"Modules", "Occupation", "Occupation"}), problems);

    catalogue.b3 =
        listYmlNames(folderBelow(root, {"Modules", "Equip", "Entry", "Basic"}), problems);
    catalogue.b3.insert(catalogue.b3.begin(), std::string(kNewFile));

    catalogue.r3 =
        listYmlNames(folderBelow(root, {"Modules", "Equip", "Entry", "Random"}), problems);
    return catalogue;
}

} // namespace kestrune
