#pragma once

#include "content_catalogue.h"
#include "record_references.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <stop_token>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

// Which files of a module name which: built once from every file whose kind
// names others (equipment, gems), and kept up to date file by file.
namespace kestrune {

// A file that names another, and under which key.
struct Referrer {
    ListId list;          // the naming file's list
    std::string name;     // and its name
    std::string_view key; // the dotted key whose value is the name, from the kind's table
    bool operator==(const Referrer&) const = default;
};

class ReferenceIndex {
public:
    // Reads every file of the kinds that name others, on `threads` threads
    // (0: one per core). A stop requested on `stop` ends it early, with an
    // index that is not to be used.
    static ReferenceIndex build(const ContentCatalogue& catalogue, unsigned threads = 0,
                                std::stop_token stop = {});

    ReferenceIndex() = default;
    ReferenceIndex(ReferenceIndex&&) = default;
    ReferenceIndex& operator=(ReferenceIndex&&) = default;
    ~ReferenceIndex();

    // The files that name `name` of `list`, in catalogue order of the naming
    // files, each key once.
    std::vector<Referrer> referrersOf(ListId list, std::string_view name) const;
    std::size_t countOf(ListId list, std::string_view name) const;
    // What a file names, as last read.
    std::vector<NamedFile> namesOf(ListId list, std::string_view name) const;

    // A file was saved, changed or removed: what it names now (nothing for
    // a removed file or one that does not read).
    void update(ListId list, std::string_view name, const std::vector<NamedFile>& named);

private:
    class Builder;
    using Target = std::pair<ListId, std::string>;
    using Source = std::pair<ListId, std::string>;
    // A file by list and name, looked up without making a string of the name.
    using FileRef = std::pair<ListId, std::string_view>;
    struct FileHash {
        using is_transparent = void;
        std::size_t operator()(const FileRef& file) const {
            return std::hash<std::string_view>{}(file.second) ^
                   static_cast<std::size_t>(file.first);
        }
        std::size_t operator()(const Source& file) const { return (*this)(FileRef(file)); }
    };
    struct FileEqual {
        using is_transparent = void;
        bool operator()(const FileRef& a, const FileRef& b) const { return a == b; }
    };
    // A referrer as the index keeps it: the naming file's name is the key
    // of its entry in `names`, which outlives it.
    struct Naming {
        ListId list;
        const std::string* name;
        std::string_view key;
    };
    // What each file names, and who names each name, in shards by the hash
    // of the file, so that a build fills them on every core.
    struct Shard {
        std::unordered_map<Source, std::vector<NamedFile>, FileHash, FileEqual> names;
        std::unordered_map<Target, std::vector<Naming>, FileHash, FileEqual> referrers;
        // Who names the file, made empty when no one did yet.
        std::vector<Naming>& referrersOf(ListId list, const std::string& name);
    };
    std::vector<Shard> shards_ = std::vector<Shard>(1);
    Shard& shardOf(const FileRef& file) { return shards_[FileHash{}(file) % shards_.size()]; }
    const Shard& shardOf(const FileRef& file) const {
        return shards_[FileHash{}(file) % shards_.size()];
    }
    // Who names the file, or nullptr when no one does.
    const std::vector<Naming>* namingsOf(ListId list, std::string_view name) const;
    void add(Source source, std::vector<NamedFile> named);
    void remove(const Source& source);
};

// When each ".yml" file of a folder was last written, and its size: a change
// made outside the program shows as a stamp that differs.
using FileStamps =
    std::map<std::string, std::pair<std::filesystem::file_time_type, std::uintmax_t>, std::less<>>;
FileStamps stampsOf(const std::filesystem::path& folder);
// The names added, removed or changed from `before` to `after`.
std::vector<std::string> changedNames(const FileStamps& before, const FileStamps& after);

// The lists whose files name others (equipment, gems).
std::vector<ListId> namingLists();

// What a file of a list names, read from disk; nothing when it does not read.
std::vector<NamedFile> namedFilesOf(const ContentCatalogue& catalogue, ListId list,
                                    std::string_view name);

} // namespace kestrune
