#include "content_catalogue.h"

#include "name_sort.h"
#include "path_text.h"
#include "platform_file.h"
#include "system_errors.h"
#include "utf8.h"

#include <algorithm>
#include <array>
#include <system_error>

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

namespace {

// A hundred thousand names take a few cores: by the time the largest
// folder is listed the others are, and the toolkit starts on one more.
unsigned sortThreads() {
    return std::clamp(platform::usableCores() / 3, 1u, 4u);
}

// Leaves out the names from `from` on that are not UTF-8, and says how many.
std::size_t dropNamesNotUtf8(NameList& names, std::size_t from) {
    const auto invalid =
        std::remove_if(names.begin() + static_cast<std::ptrdiff_t>(from), names.end(),
                       [](const std::string& name) { return !utf8::isValid(name); });
    const auto dropped = static_cast<std::size_t>(names.end() - invalid);
    names.erase(invalid, names.end());
    return dropped;
}

} // namespace

NameList listYmlNames(const fs::path& folder, std::vector<CatalogueProblem>& problems,
                      std::string_view head, platform::Entries entries, NameOrder order,
                      std::size_t* unreadable) {
    auto listing = platform::listFolder(folder, kYml, entries);
    if (!listing) {
        problems.push_back({CatalogueProblem::Kind::FolderUnreadable, folder,
                            messages::systemError(listing.error()), 0});
        return head.empty() ? NameList{} : NameList{std::string(head)};
    }
    NameList& names = listing->names;
    if (order == NameOrder::Later) {
        // The check and the sort come once the window has painted.
        if (unreadable != nullptr)
            *unreadable = listing->unreadableNames;
    } else if (const std::size_t skipped = listing->unreadableNames + dropNamesNotUtf8(names, 0);
               skipped > 0) {
        problems.push_back({CatalogueProblem::Kind::NamesSkipped, folder, {}, skipped});
    }
    std::size_t sortFrom = 0;
    if (!head.empty()) {
        names.emplace_back(head);
        std::swap(names.front(), names.back());
        sortFrom = 1;
    }
    if (order == NameOrder::Sorted)
        sortNames(names, sortFrom, sortThreads());
    return std::move(names);
}

void sortPendingLists(ContentCatalogue& catalogue) {
    bool skippedSome = false;
    for (const ContentFolder& folder : contentFolders()) {
        const auto index = static_cast<std::size_t>(folder.list);
        if (!std::exchange(catalogue.sortPending[index], false))
            continue;
        const std::size_t from = catalogue.firstFileRow(folder.list);
        NameList& names = catalogue.names(folder.list);
        const std::size_t skipped =
            std::exchange(catalogue.pendingSkipped[index], 0) + dropNamesNotUtf8(names, from);
        if (skipped > 0) {
            catalogue.problems.push_back({CatalogueProblem::Kind::NamesSkipped,
                                          catalogue.folder(folder.list),
                                          {},
                                          skipped,
                                          folder.list});
            skippedSome = true;
        }
        sortNames(names, from, sortThreads());
        catalogue.sortedFrom[index] = from;
    }
    if (!skippedSome)
        return;
    // In the folders' order, as a reading that sorts gives them.
    const auto place = [](const CatalogueProblem& problem) {
        for (std::size_t i = 0; i < kListCount; ++i)
            if (contentFolders()[i].list == problem.list)
                return i;
        return kListCount;
    };
    std::stable_sort(
        catalogue.problems.begin(), catalogue.problems.end(),
        [&](const CatalogueProblem& a, const CatalogueProblem& b) { return place(a) < place(b); });
}

std::optional<std::size_t> ContentCatalogue::rowOf(ListId list, std::string_view name) const {
    const NameList& listed = names(list);
    const std::size_t sorted =
        std::min(sortedFrom[static_cast<std::size_t>(list)].value_or(listed.size()), listed.size());
    const auto before = listed.begin() + static_cast<std::ptrdiff_t>(sorted);
    if (const auto found = std::find(listed.begin(), before, name); found != before)
        return static_cast<std::size_t>(found - listed.begin());
    // Names equal in catalogue order are the same bytes: the first not
    // before `name` is `name` if the list holds it.
    const auto found =
        std::lower_bound(before, listed.end(), name, [](const std::string& a, std::string_view b) {
            return catalogueOrder(a, b);
        });
    if (found != listed.end() && *found == name)
        return static_cast<std::size_t>(found - listed.begin());
    return std::nullopt;
}

std::size_t ContentCatalogue::placeFor(ListId list, std::string_view name) const {
    const NameList& listed = names(list);
    const auto first = listed.begin() + static_cast<std::ptrdiff_t>(firstFileRow(list));
    return static_cast<std::size_t>(std::lower_bound(first, listed.end(), name,
                                                     [](const std::string& a, std::string_view b) {
                                                         return catalogueOrder(a, b);
                                                     }) -
                                    listed.begin());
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
    return CatalogueReading(contentRoot).finish();
}

// On one core a worker would only take turns with the toolkit's start:
// finish() lists every folder itself.
CatalogueReading::CatalogueReading(fs::path contentRoot, NameOrder order)
    : CatalogueReading(std::move(contentRoot),
                       std::clamp<std::size_t>(platform::usableCores() - 1, 0, kListCount), order) {
}

CatalogueReading::CatalogueReading(fs::path contentRoot, std::size_t workers, NameOrder order)
    : order_(order) {
    catalogue_.contentRoot = std::move(contentRoot);
    for (const ContentFolder& folder : contentFolders())
        catalogue_.folder(folder.list) = folderPath(catalogue_.contentRoot, folder.list);
    workers = std::min(workers, kListCount);
    workers_.reserve(workers);
    for (std::size_t i = 0; i < workers; ++i) {
        try {
            workers_.emplace_back([this] { listFolders(); });
        } catch (const std::system_error&) {
            break; // no thread to be had: finish() lists the rest
        }
    }
}

CatalogueReading::~CatalogueReading() {
    for (std::thread& worker : workers_)
        if (worker.joinable())
            worker.join();
}

// Takes the folders in their order, the equipment folder (the largest, as
// a rule) first.
void CatalogueReading::listFolders() {
    for (std::size_t index; (index = nextFolder_.fetch_add(1)) < kListCount;) {
        const ContentFolder& folder = contentFolders()[index];
        Listed& listed = listed_[index];
        listed.names = listYmlNames(catalogue_.folder(folder.list), listed.problems, folder.head,
                                    platform::Entries::All, order_, &listed.unreadable);
    }
}

ContentCatalogue CatalogueReading::finish() {
    listFolders();
    for (std::thread& worker : workers_)
        worker.join();
    // The lists and the problems come out in the folders' order, whoever
    // listed them.
    for (std::size_t index = 0; index < kListCount; ++index) {
        const ListId list = contentFolders()[index].list;
        catalogue_.names(list) = std::move(listed_[index].names);
        if (order_ == NameOrder::Sorted)
            catalogue_.sortedFrom[static_cast<std::size_t>(list)] =
                contentFolders()[index].head.empty() ? 0 : 1;
        else {
            catalogue_.sortPending[static_cast<std::size_t>(list)] = true;
            catalogue_.pendingSkipped[static_cast<std::size_t>(list)] = listed_[index].unreadable;
        }
        for (CatalogueProblem& problem : listed_[index].problems) {
            problem.list = list;
            catalogue_.problems.push_back(std::move(problem));
        }
    }
    return std::move(catalogue_);
}

std::size_t ContentCatalogue::firstFileRow(ListId list) const {
    return contentFolder(list).head.empty() || names(list).empty() ? 0 : 1;
}

} // namespace kestrune
