#pragma once

#include "content_folders.h"
#include "platform_file.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace kestrune {

using NameList = std::vector<std::string>;

// Something the catalogue could not read; the lists are built regardless.
struct CatalogueProblem {
    enum class Kind {
        FolderUnreadable, // missing, not a folder, or not listable
        NamesSkipped,     // entries whose names are not valid UTF-8 text
    };
    Kind kind;
    std::filesystem::path folder;
    std::string reason;      // the system's error in words, for FolderUnreadable
    std::size_t skipped = 0; // for NamesSkipped
    ListId list = ListId::Equipment;
};

// The names of the content tree's files, read once at start: one list and
// one folder per ListId.
struct ContentCatalogue {
    std::filesystem::path contentRoot;
    std::array<std::filesystem::path, kListCount> folders; // normalised, no trailing separator
    std::array<NameList, kListCount> lists;                // head entries first
    std::vector<CatalogueProblem> problems;
    // The row from which each list is in catalogue order, as the reading
    // leaves it (after its head entry), so that a name is found by binary
    // search; nothing for a list made some other way, which is searched from
    // end to end. Whoever changes a list after the reading resets its row.
    std::array<std::optional<std::size_t>, kListCount> sortedFrom{};
    // Lists read in the folder's order, their names not yet checked for
    // UTF-8, to be put in catalogue order by sortPendingLists() before
    // anything shows them; and the names the listing could not read.
    std::array<bool, kListCount> sortPending{};
    std::array<std::size_t, kListCount> pendingSkipped{};

    const NameList& names(ListId list) const { return lists[static_cast<std::size_t>(list)]; }
    NameList& names(ListId list) { return lists[static_cast<std::size_t>(list)]; }
    const std::filesystem::path& folder(ListId list) const {
        return folders[static_cast<std::size_t>(list)];
    }
    std::filesystem::path& folder(ListId list) { return folders[static_cast<std::size_t>(list)]; }

    // The first row of the list that holds exactly `name` (case-sensitively).
    std::optional<std::size_t> rowOf(ListId list, std::string_view name) const;
    // The first row of a list that is a file: past its head entry.
    std::size_t firstFileRow(ListId list) const;
    // Whether `name` is in the list built at start (exactly, case-sensitively).
    bool contains(ListId list, std::string_view name) const {
        return rowOf(list, name).has_value();
    }
    // Whether the list's folder could not be read at start.
    bool folderMissing(ListId list) const;
    // The file of a name: the folder, a separator, the name and ".yml".
    std::filesystem::path fileOf(ListId list, std::string_view name) const;
    // The row a file's name takes in its list, in catalogue order past the
    // head entry, whether the list holds it or not.
    std::size_t placeFor(ListId list, std::string_view name) const;
};

// The parent of the working directory, absolute and normalised.
std::filesystem::path contentRootFor(const std::filesystem::path& workingDirectory);

// Builds every list, in the order of contentFolders(), for the content tree
// around the folder the editor starts from. Never throws.
ContentCatalogue buildCatalogue(const std::filesystem::path& workingDirectory);

// The same for a content tree's top folder itself.
ContentCatalogue buildCatalogueAt(const std::filesystem::path& contentRoot);

// Puts the lists a reading left unsorted in catalogue order, past their
// head entries, leaving out (and counting, as the reading does) the names
// that are not UTF-8. Nothing else may have changed them since.
void sortPendingLists(ContentCatalogue& catalogue);

// When a reading puts its lists in catalogue order: as it lists them, or
// later (sortPendingLists()), for a window to paint first.
enum class NameOrder { Sorted, Later };

// Builds a catalogue while its caller does something else. The folders are
// listed on worker threads from construction, one fewer than the cores the
// process may use; finish() lists on the calling thread the folders no
// worker has begun, so that on two cores the caller's thread, once its own
// work is done, takes its share. The lists are those of buildCatalogueAt.
class CatalogueReading {
public:
    explicit CatalogueReading(std::filesystem::path contentRoot,
                              NameOrder order = NameOrder::Sorted);
    // With that many workers (none: finish() lists every folder).
    CatalogueReading(std::filesystem::path contentRoot, std::size_t workers,
                     NameOrder order = NameOrder::Sorted);
    CatalogueReading(const CatalogueReading&) = delete;
    CatalogueReading& operator=(const CatalogueReading&) = delete;
    ~CatalogueReading();

    // Once only.
    ContentCatalogue finish();

private:
    struct Listed {
        NameList names;
        std::vector<CatalogueProblem> problems;
        std::size_t unreadable = 0; // names the listing could not read, for a later check
    };
    void listFolders();

    ContentCatalogue catalogue_;
    NameOrder order_ = NameOrder::Sorted;
    std::array<Listed, kListCount> listed_;
    std::atomic<std::size_t> nextFolder_ = 0;
    std::vector<std::thread> workers_;
};

// The names of a folder's entries that end in ".yml" (case-sensitive), with
// that ending removed once, sorted by name ignoring ASCII case and then by
// code point, after `head` when one is given. Problems are appended to
// `problems`. The lists read at start take every entry so named; the lists
// that follow their folders take only files (platform::Entries::Files).
// With NameOrder::Later the names are neither checked for UTF-8 nor sorted,
// and `unreadable` gets the number of names the listing could not read.
NameList listYmlNames(const std::filesystem::path& folder, std::vector<CatalogueProblem>& problems,
                      std::string_view head = {},
                      platform::Entries entries = platform::Entries::All,
                      NameOrder order = NameOrder::Sorted, std::size_t* unreadable = nullptr);

} // namespace kestrune
