#include "reference_index.h"

#include "editor_tabs.h"
#include "name_sort.h"
#include "platform_file.h"
#include "yaml_reader.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>
#include <thread>

namespace kestrune {

namespace {

// The kind of a list whose files name others.
const RecordKind* namingKind(ListId list) {
    const RecordKind* kind = kindOf(list);
    if (kind == nullptr)
        return nullptr;
    const bool names = std::any_of(kind->fields.begin(), kind->fields.end(), [](const auto& f) {
        return f.choices.from == Choices::From::Names && f.type != WidgetType::FileBox;
    });
    return names ? kind : nullptr;
}

} // namespace

std::vector<ListId> namingLists() {
    std::vector<ListId> lists;
    for (const ContentFolder& folder : contentFolders())
        if (namingKind(folder.list) != nullptr)
            lists.push_back(folder.list);
    return lists;
}

FileStamps stampsOf(const std::filesystem::path& folder) {
    FileStamps stamps;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::u8string file = entry->path().filename().u8string();
        if (file.size() <= 4 || !file.ends_with(u8".yml"))
            continue;
        std::error_code unknown;
        const auto written = entry->last_write_time(unknown);
        const auto size = entry->file_size(unknown);
        stamps.emplace(std::string(file.begin(), file.end() - 4), std::pair(written, size));
    }
    return stamps;
}

std::vector<std::string> changedNames(const FileStamps& before, const FileStamps& after) {
    std::vector<std::string> changed;
    for (const auto& [name, stamp] : after) {
        const auto was = before.find(name);
        if (was == before.end() || was->second != stamp)
            changed.push_back(name);
    }
    for (const auto& [name, stamp] : before)
        if (!after.contains(name))
            changed.push_back(name);
    return changed;
}

std::vector<NamedFile> namedFilesOf(const ContentCatalogue& catalogue, ListId list,
                                    std::string_view name) {
    const RecordKind* kind = namingKind(list);
    if (kind == nullptr)
        return {};
    const auto document = yaml::readDocumentFile(catalogue.fileOf(list, name));
    if (!document)
        return {};
    return namedFiles(*kind, document->root());
}

namespace {

// What a file names, read through its open folder, as a module check reads:
// no path to build and resolve for each of a hundred thousand files. A link
// is read as namedFilesOf() reads it.
class FolderFiles {
public:
    explicit FolderFiles(const ContentCatalogue& catalogue) : catalogue_(catalogue) {}

    std::vector<NamedFile> namedFiles(ListId list, const std::string& name) {
        const RecordKind* kind = namingKind(list);
        if (kind == nullptr)
            return {};
        auto& reader = readers_[static_cast<std::size_t>(list)];
        if (!reader)
            reader = std::make_unique<platform::FolderReader>(catalogue_.folder(list));
        const yaml::ReadLimits limits;
        const auto bytes = reader->read(name + ".yml", limits.maxBytes);
        if (!bytes) {
            if (bytes.error().code == std::errc::too_many_symbolic_link_levels)
                return namedFilesOf(catalogue_, list, name);
            return {};
        }
        const auto document = yaml::readDocument(bytes.value(), limits);
        if (!document)
            return {};
        return kestrune::namedFiles(*kind, document->root());
    }

private:
    const ContentCatalogue& catalogue_;
    std::array<std::unique_ptr<platform::FolderReader>, kListCount> readers_;
};

} // namespace

ReferenceIndex ReferenceIndex::build(const ContentCatalogue& catalogue, unsigned threads,
                                     std::stop_token stop) {
    struct Job {
        ListId list;
        std::size_t row;
    };
    std::vector<Job> jobs;
    for (const ContentFolder& folder : contentFolders()) {
        if (namingKind(folder.list) == nullptr)
            continue;
        const NameList& names = catalogue.names(folder.list);
        for (std::size_t row = catalogue.firstFileRow(folder.list); row < names.size(); ++row)
            jobs.push_back({folder.list, row});
    }
    std::vector<std::vector<NamedFile>> found(jobs.size());
    // Files are handed out a few at a time, so that the threads seldom meet
    // on the counter.
    constexpr std::size_t kBatch = 16;
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        FolderFiles files(catalogue);
        for (std::size_t first;
             !stop.stop_requested() && (first = next.fetch_add(kBatch)) < jobs.size();)
            for (std::size_t i = first; i < std::min(first + kBatch, jobs.size()); ++i)
                found[i] =
                    files.namedFiles(jobs[i].list, catalogue.names(jobs[i].list)[jobs[i].row]);
    };
    const std::size_t pool = std::min<std::size_t>(threads != 0 ? threads : platform::usableCores(),
                                                   std::max<std::size_t>(jobs.size(), 1));
    const auto onEveryThread = [pool](const auto& task) {
        std::vector<std::jthread> workers;
        for (std::size_t i = 1; i < pool; ++i)
            workers.emplace_back(task, i);
        task(0);
    };
    onEveryThread([&](std::size_t) { work(); });

    // Each thread fills the shards of its own: first who names whom, from
    // what every file names, then what each file names, moved into place.
    ReferenceIndex index;
    index.shards_.resize(pool);
    const auto sourceOf = [&](std::size_t i) {
        return FileRef(jobs[i].list, catalogue.names(jobs[i].list)[jobs[i].row]);
    };
    onEveryThread([&](std::size_t shard) {
        Shard& own = index.shards_[shard];
        for (std::size_t i = 0; i < jobs.size() && !stop.stop_requested(); ++i)
            for (const NamedFile& file : found[i]) {
                if (&index.shardOf(FileRef(file.list, file.name)) != &own)
                    continue;
                const FileRef source = sourceOf(i);
                own.referrersOf(file.list, file.name)
                    .push_back(Referrer{source.first, std::string(source.second), file.key});
            }
    });
    onEveryThread([&](std::size_t shard) {
        Shard& own = index.shards_[shard];
        for (std::size_t i = 0; i < jobs.size() && !stop.stop_requested(); ++i) {
            const FileRef source = sourceOf(i);
            if (!found[i].empty() && &index.shardOf(source) == &own)
                own.names.try_emplace({source.first, std::string(source.second)},
                                      std::move(found[i]));
        }
    });
    return index;
}

std::vector<Referrer>& ReferenceIndex::Shard::referrersOf(ListId list, const std::string& name) {
    const auto found = referrers.find(FileRef(list, name));
    return found != referrers.end() ? found->second : referrers[{list, name}];
}

void ReferenceIndex::add(Source source, std::vector<NamedFile> named) {
    if (named.empty())
        return;
    // A file's keys are each named once, and update() takes a file's old
    // references away first: nothing is added twice.
    for (const NamedFile& file : named)
        shardOf(FileRef(file.list, file.name))
            .referrersOf(file.list, file.name)
            .push_back(Referrer{source.first, source.second, file.key});
    shardOf(FileRef(source)).names[std::move(source)] = std::move(named);
}

void ReferenceIndex::remove(const Source& source) {
    Shard& own = shardOf(FileRef(source));
    const auto found = own.names.find(FileRef(source));
    if (found == own.names.end())
        return;
    for (const NamedFile& file : found->second) {
        Shard& shard = shardOf(FileRef(file.list, file.name));
        const auto target = shard.referrers.find(FileRef(file.list, file.name));
        if (target == shard.referrers.end())
            continue;
        std::erase_if(target->second, [&](const Referrer& referrer) {
            return referrer.list == source.first && referrer.name == source.second;
        });
        if (target->second.empty())
            shard.referrers.erase(target);
    }
    own.names.erase(found);
}

void ReferenceIndex::update(ListId list, std::string_view name,
                            const std::vector<NamedFile>& named) {
    Source source{list, std::string(name)};
    remove(source);
    add(std::move(source), named);
}

std::vector<Referrer> ReferenceIndex::referrersOf(ListId list, std::string_view name) const {
    const Shard& shard = shardOf(FileRef(list, name));
    const auto found = shard.referrers.find(FileRef(list, name));
    if (found == shard.referrers.end())
        return {};
    std::vector<Referrer> referrers = found->second;
    std::sort(referrers.begin(), referrers.end(), [](const Referrer& a, const Referrer& b) {
        if (a.list != b.list)
            return a.list < b.list;
        if (a.name != b.name)
            return catalogueOrder(a.name, b.name);
        return a.key < b.key;
    });
    return referrers;
}

std::vector<NamedFile> ReferenceIndex::namesOf(ListId list, std::string_view name) const {
    const Shard& shard = shardOf(FileRef(list, name));
    const auto found = shard.names.find(FileRef(list, name));
    return found == shard.names.end() ? std::vector<NamedFile>() : found->second;
}

std::size_t ReferenceIndex::countOf(ListId list, std::string_view name) const {
    const std::vector<Referrer> referrers = referrersOf(list, name);
    std::size_t files = 0;
    for (std::size_t i = 0; i < referrers.size(); ++i)
        if (i == 0 || referrers[i].list != referrers[i - 1].list ||
            referrers[i].name != referrers[i - 1].name)
            ++files;
    return files;
}

} // namespace kestrune
