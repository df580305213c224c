#include "reference_index.h"

#include "editor_tabs.h"
#include "name_sort.h"
#include "platform_file.h"
#include "yaml_reader.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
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
    const yaml::ReadLimits limits;
    const auto bytes = platform::readFile(catalogue.fileOf(list, name), limits.maxBytes);
    if (!bytes)
        return {};
    return namedFilesIn(*kind, bytes.value(), limits);
}

namespace {

// Where the threads of a build wait for each other between its steps.
class Rendezvous {
public:
    explicit Rendezvous(std::size_t threads) : threads_(threads) {}
    void arriveAndWait() {
        std::unique_lock lock(mutex_);
        const std::size_t round = round_;
        if (++arrived_ == threads_) {
            arrived_ = 0;
            ++round_;
            all_.notify_all();
        } else
            all_.wait(lock, [&] { return round_ != round; });
    }

private:
    std::mutex mutex_;
    std::condition_variable all_;
    std::size_t threads_;
    std::size_t arrived_ = 0;
    std::size_t round_ = 0;
};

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
        return namedFilesIn(*kind, bytes.value(), limits);
    }

private:
    const ContentCatalogue& catalogue_;
    std::array<std::unique_ptr<platform::FolderReader>, kListCount> readers_;
};

} // namespace

// A build on many threads, in three steps with the threads waiting for each
// other between them: each reads files, and sorts what they name by shard;
// each fills a shard with what its files name; each fills it with who names
// whom, pointing at the naming file's name there. What a thread keeps it
// allocates itself, and what it read it frees itself, so that no two threads
// free into one heap, now or when the index goes.
class ReferenceIndex::Builder {
public:
    Builder(const ContentCatalogue& catalogue, unsigned threads, std::stop_token stop)
        : catalogue_(catalogue), stop_(std::move(stop)) {
        for (const ContentFolder& folder : contentFolders()) {
            if (namingKind(folder.list) == nullptr)
                continue;
            const NameList& names = catalogue.names(folder.list);
            for (std::size_t row = catalogue.firstFileRow(folder.list); row < names.size(); ++row)
                jobs_.push_back({folder.list, row});
        }
        found_.resize(jobs_.size());
        stored_.resize(jobs_.size());
        pool_ = std::min<std::size_t>(threads != 0 ? threads : platform::usableCores(),
                                      std::max<std::size_t>(jobs_.size(), 1));
        index_.shards_.resize(pool_);
        placed_.resize(pool_);
    }

    ReferenceIndex run() {
        Rendezvous step(pool_);
        const auto task = [&](std::size_t thread) {
            if (thread != 0) // the caller's thread goes on after the build
                platform::useOwnFileTable();
            read(thread);
            step.arriveAndWait();
            if (!stop_.stop_requested())
                fillNames(thread);
            step.arriveAndWait();
            fillReferrers(thread);
            for (const std::vector<std::uint32_t>& jobs : placed_[thread].naming)
                for (const std::uint32_t job : jobs)
                    std::vector<NamedFile>().swap(found_[job]);
        };
        {
            std::vector<std::jthread> workers;
            for (std::size_t i = 1; i < pool_; ++i)
                workers.emplace_back(task, i);
            task(0);
        }
        return std::move(index_);
    }

private:
    struct Job {
        ListId list;
        std::size_t row;
    };
    // A name a file holds, by the file's job and its place in what it names.
    struct Placed {
        std::uint32_t job;
        std::uint32_t file;
    };
    // What one reading thread found for each shard: the names that belong
    // to it, and the files that do.
    struct ForShards {
        std::vector<std::vector<Placed>> named;
        std::vector<std::vector<std::uint32_t>> naming;
    };
    // A file's entry in its shard.
    struct Stored {
        const std::string* name = nullptr;
        const std::vector<NamedFile>* named = nullptr;
    };

    FileRef sourceOf(std::size_t job) const {
        return FileRef(jobs_[job].list, catalogue_.names(jobs_[job].list)[jobs_[job].row]);
    }
    std::size_t shardIndex(const FileRef& file) const {
        return static_cast<std::size_t>(&index_.shardOf(file) - index_.shards_.data());
    }

    void read(std::size_t thread) {
        // Files are handed out a few at a time, so that the threads seldom
        // meet on the counter.
        constexpr std::size_t kBatch = 16;
        FolderFiles files(catalogue_);
        ForShards& mine = placed_[thread];
        mine.named.resize(pool_);
        mine.naming.resize(pool_);
        for (std::size_t first;
             !stop_.stop_requested() && (first = next_.fetch_add(kBatch)) < jobs_.size();)
            for (std::size_t i = first; i < std::min(first + kBatch, jobs_.size()); ++i) {
                std::vector<NamedFile>& named = found_[i];
                named =
                    files.namedFiles(jobs_[i].list, catalogue_.names(jobs_[i].list)[jobs_[i].row]);
                if (named.empty())
                    continue;
                const auto job = static_cast<std::uint32_t>(i);
                mine.naming[shardIndex(sourceOf(i))].push_back(job);
                for (std::size_t file = 0; file < named.size(); ++file)
                    mine.named[shardIndex(FileRef(named[file].list, named[file].name))].push_back(
                        {job, static_cast<std::uint32_t>(file)});
            }
    }

    void fillNames(std::size_t shard) {
        Shard& own = index_.shards_[shard];
        std::size_t naming = 0;
        for (const ForShards& from : placed_)
            naming += from.naming[shard].size();
        own.names.reserve(naming);
        for (const ForShards& from : placed_)
            for (const std::uint32_t job : from.naming[shard]) {
                const FileRef source = sourceOf(job);
                const auto entry =
                    own.names.try_emplace({source.first, std::string(source.second)}, found_[job])
                        .first;
                stored_[job] = {&entry->first.second, &entry->second};
            }
    }

    void fillReferrers(std::size_t shard) {
        Shard& own = index_.shards_[shard];
        // The same key of many files often names the same file (a template
        // every equipment uses): the file each key named last is tried first.
        struct Last {
            ListId list{};
            std::string_view name;
            std::vector<Naming>* naming = nullptr;
        };
        std::array<Last, 64> last{};
        for (const ForShards& from : placed_)
            for (const Placed& at : from.named[shard]) {
                if (stop_.stop_requested())
                    return;
                const std::vector<NamedFile>& named = *stored_[at.job].named;
                if (at.file >= named.size())
                    continue;
                const NamedFile& file = named[at.file];
                Last spare;
                Last& cached = file.field < last.size() ? last[file.field] : spare;
                if (cached.naming == nullptr || cached.list != file.list ||
                    cached.name != file.name)
                    cached = {file.list, file.name, &own.referrersOf(file.list, file.name)};
                cached.naming->push_back({jobs_[at.job].list, stored_[at.job].name, file.key});
            }
    }

    const ContentCatalogue& catalogue_;
    std::stop_token stop_;
    std::vector<Job> jobs_;
    std::vector<std::vector<NamedFile>> found_; // by job, until its shard has a copy
    std::vector<Stored> stored_;                // by job
    std::size_t pool_ = 1;
    std::vector<ForShards> placed_; // by reading thread
    std::atomic<std::size_t> next_{0};
    ReferenceIndex index_;
};

ReferenceIndex ReferenceIndex::build(const ContentCatalogue& catalogue, unsigned threads,
                                     std::stop_token stop) {
    return Builder(catalogue, threads, std::move(stop)).run();
}

ReferenceIndex::~ReferenceIndex() {
    // A module's index holds a few entries for each of its files, made on
    // every core; freed on one thread they took a quarter as long as the
    // build. Each shard is freed on a thread of its own, as it was filled.
    constexpr std::size_t kFreedApart = 4096;
    std::size_t entries = 0;
    for (const Shard& shard : shards_)
        entries += shard.names.size();
    if (shards_.size() < 2 || entries < kFreedApart)
        return;
    std::vector<std::jthread> workers;
    for (std::size_t i = 1; i < shards_.size(); ++i)
        workers.emplace_back([&shard = shards_[i]] { shard = Shard(); });
    shards_.front() = Shard();
}

std::vector<ReferenceIndex::Naming>& ReferenceIndex::Shard::referrersOf(ListId list,
                                                                        const std::string& name) {
    const auto found = referrers.find(FileRef(list, name));
    return found != referrers.end() ? found->second : referrers[{list, name}];
}

void ReferenceIndex::add(Source source, std::vector<NamedFile> named) {
    if (named.empty())
        return;
    // A file's keys are each named once, and update() takes a file's old
    // references away first: nothing is added twice.
    const ListId list = source.first;
    const auto [entry, added] =
        shardOf(FileRef(source)).names.insert_or_assign(std::move(source), std::move(named));
    for (const NamedFile& file : entry->second)
        shardOf(FileRef(file.list, file.name))
            .referrersOf(file.list, file.name)
            .push_back({list, &entry->first.second, file.key});
}

void ReferenceIndex::remove(const Source& source) {
    Shard& own = shardOf(FileRef(source));
    const auto found = own.names.find(FileRef(source));
    if (found == own.names.end())
        return;
    // The file's own referrers point at its name here: no name of the many
    // others is read.
    const std::string* name = &found->first.second;
    for (const NamedFile& file : found->second) {
        Shard& shard = shardOf(FileRef(file.list, file.name));
        const auto target = shard.referrers.find(FileRef(file.list, file.name));
        if (target == shard.referrers.end())
            continue;
        std::erase_if(target->second, [name](const Naming& naming) { return naming.name == name; });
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

const std::vector<ReferenceIndex::Naming>* ReferenceIndex::namingsOf(ListId list,
                                                                     std::string_view name) const {
    const Shard& shard = shardOf(FileRef(list, name));
    const auto found = shard.referrers.find(FileRef(list, name));
    return found != shard.referrers.end() ? &found->second : nullptr;
}

std::vector<Referrer> ReferenceIndex::referrersOf(ListId list, std::string_view name) const {
    const std::vector<Naming>* namings = namingsOf(list, name);
    if (namings == nullptr)
        return {};
    std::vector<Referrer> referrers;
    referrers.reserve(namings->size());
    for (const Naming& naming : *namings)
        referrers.push_back({naming.list, *naming.name, naming.key});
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
    // A naming file is its entry's name here, whatever key names `name`: the
    // count needs neither the names' texts nor their order, and a template
    // that every equipment uses has 100 000 referrers.
    const std::vector<Naming>* namings = namingsOf(list, name);
    if (namings == nullptr)
        return 0;
    std::vector<const std::string*> files;
    files.reserve(namings->size());
    for (const Naming& naming : *namings)
        files.push_back(naming.name);
    std::sort(files.begin(), files.end());
    return static_cast<std::size_t>(std::unique(files.begin(), files.end()) - files.begin());
}

} // namespace kestrune
