#include "content_catalogue.h"

#include "path_text.h"
#include "platform_file.h"

#include <algorithm>
#include <system_error>

namespace kestrune {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kYml = ".yml";

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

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

bool catalogueOrder(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const char x = asciiLower(a[i]);
        const char y = asciiLower(b[i]);
        if (x != y)
            return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    // UTF-8 byte order is code point order.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

fs::path contentRootFor(const fs::path& workingDirectory) {
    return withoutTrailingSeparator((workingDirectory / "..").lexically_normal());
}

NameList listYmlNames(const fs::path& folder, std::vector<CatalogueProblem>& problems) {
    NameList names;
    std::size_t skipped = 0;
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    const fs::directory_iterator end;
    while (!error && entries != end) {
        const fs::path name = entries->path().filename();
        if (const auto text = utf8FromPath(name)) {
            if (text->size() >= kYml.size() && text->ends_with(kYml))
                names.push_back(text->substr(0, text->size() - kYml.size()));
        } else {
            ++skipped;
        }
        entries.increment(error);
    }
    if (error)
        problems.push_back(
            {CatalogueProblem::Kind::FolderUnreadable, folder, platform::errorMessage(error), 0});
    if (skipped > 0)
        problems.push_back({CatalogueProblem::Kind::NamesSkipped, folder, {}, skipped});
    std::sort(names.begin(), names.end(), catalogueOrder);
    return names;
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
