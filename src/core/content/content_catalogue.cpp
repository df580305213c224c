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

} // namespace

fs::path contentRootFor(const fs::path& workingDirectory) {
    fs::path root = (workingDirectory / "..").lexically_normal();
    if (!root.has_filename() && root.has_relative_path())
        root = root.parent_path();
    return root;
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

bool ContentCatalogue::contains(ListId list, std::string_view name) const {
    const NameList& listed = names(list);
    return std::find(listed.begin(), listed.end(), name) != listed.end();
}

bool ContentCatalogue::folderMissing(ListId list) const {
    return std::any_of(problems.begin(), problems.end(), [&](const CatalogueProblem& problem) {
        return problem.list == list && problem.kind == CatalogueProblem::Kind::FolderUnreadable;
    });
}

fs::path ContentCatalogue::fileOf(ListId list, std::string_view name) const {
    return folder(list) / pathFromUtf8(std::string(name) + ".yml");
}

ContentCatalogue buildCatalogue(const fs::path& workingDirectory) {
    return buildCatalogueAt(contentRootFor(workingDirectory));
}

ContentCatalogue buildCatalogueAt(const fs::path& contentRoot) {
    ContentCatalogue catalogue;
    catalogue.contentRoot = contentRoot;
    for (const ContentFolder& folder : contentFolders()) {
        fs::path& path = catalogue.folder(folder.list);
        path = folderPath(catalogue.contentRoot, folder.list);
        const std::size_t before = catalogue.problems.size();
        catalogue.names(folder.list) = listYmlNames(path, catalogue.problems, folder.head);
        for (std::size_t i = before; i < catalogue.problems.size(); ++i)
            catalogue.problems[i].list = folder.list;
    }
    return catalogue;
}

} // namespace kestrune
