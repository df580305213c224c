#include "content_catalogue.h"

#include "name_sort.h"
#include "path_text.h"
#include "platform_file.h"
#include "utf8.h"

#include <algorithm>
#include <array>
#include <future>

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
    // The folders are listed side by side, each on a thread of its own; the
    // lists and the problems come out in the folders' order all the same.
    struct Listed {
        NameList names;
        std::vector<CatalogueProblem> problems;
    };
    std::array<std::future<Listed>, kListCount> listings;
    for (const ContentFolder& folder : contentFolders()) {
        fs::path& path = catalogue.folder(folder.list);
        path = folderPath(catalogue.contentRoot, folder.list);
        listings[static_cast<std::size_t>(folder.list)] =
            std::async(std::launch::async, [&path, head = folder.head] {
                Listed listed;
                listed.names = listYmlNames(path, listed.problems, head);
                return listed;
            });
    }
    for (const ContentFolder& folder : contentFolders()) {
        Listed listed = listings[static_cast<std::size_t>(folder.list)].get();
        catalogue.names(folder.list) = std::move(listed.names);
        for (CatalogueProblem& problem : listed.problems) {
            problem.list = folder.list;
            catalogue.problems.push_back(std::move(problem));
        }
    }
    return catalogue;
}

} // namespace kestrune
