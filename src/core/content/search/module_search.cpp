#include "module_search.h"

#include "file_search.h"
#include "module_links.h"
#include "platform_file.h"
#include "yaml_reader.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace kestrune {

namespace {

struct Job {
    ListId list;
    std::size_t row;
};

std::vector<Job> jobsOf(const ContentCatalogue& catalogue, std::optional<ListId> only) {
    std::vector<Job> jobs;
    for (const ContentFolder& folder : contentFolders()) {
        if (only && folder.list != *only)
            continue;
        const NameList& names = catalogue.names(folder.list);
        for (std::size_t row = catalogue.firstFileRow(folder.list); row < names.size(); ++row)
            jobs.push_back({folder.list, row});
    }
    return jobs;
}

// One file's outcome, written by the worker that searched it and read by
// the calling thread once `done` is set.
struct Outcome {
    std::vector<SearchHit> hits;
    bool read = false;
    bool skipped = false;
};

// What a worker keeps from file to file: its open folders and a buffer.
class Worker {
public:
    Worker(const ContentCatalogue& catalogue, const TextMatch& text,
           const std::optional<std::string>& key)
        : catalogue_(catalogue), text_(text), key_(key) {}

    Outcome search(const Job& job) {
        Outcome outcome;
        const std::string& name = catalogue_.names(job.list)[job.row];
        const std::size_t maxBytes = yaml::kContentLimits.maxBytes;
        auto bytes = folder(job.list).read(name + ".yml", maxBytes);
        if (!bytes && bytes.error().code == std::errc::too_many_symbolic_link_levels) {
            // A link: read through it only while it stays in the module.
            const std::filesystem::path file = catalogue_.fileOf(job.list, name);
            if (linkOutside(catalogue_.contentRoot, file)) {
                outcome.skipped = true;
                return outcome;
            }
            bytes = platform::readFile(file, maxBytes);
        }
        if (!bytes) {
            outcome.skipped = true;
            return outcome;
        }
        outcome.read = true;
        FileSearch found = searchFileText(bytes.value(), text_, key_, scratch_);
        outcome.skipped = !found.readsAsYaml;
        outcome.hits = std::move(found.hits);
        for (SearchHit& hit : outcome.hits) {
            hit.list = job.list;
            hit.row = job.row;
            hit.name = name;
        }
        return outcome;
    }

private:
    platform::FolderReader& folder(ListId list) {
        auto& reader = readers_[static_cast<std::size_t>(list)];
        if (!reader)
            reader = std::make_unique<platform::FolderReader>(catalogue_.folder(list));
        return *reader;
    }

    const ContentCatalogue& catalogue_;
    const TextMatch& text_;
    const std::optional<std::string>& key_;
    std::array<std::unique_ptr<platform::FolderReader>, kListCount> readers_;
    std::string scratch_;
};

// The files, handed out in catalogue order to the workers and the calling
// thread; the calling thread hands their hits on in the same order.
class Search {
public:
    Search(const ContentCatalogue& catalogue, const SearchOptions& options, const TextMatch& text)
        : catalogue_(catalogue), options_(options), text_(text),
          jobs_(jobsOf(catalogue, options.list)), outcomes_(jobs_.size()),
          done_(std::make_unique<std::atomic<bool>[]>(jobs_.size())) {
        // A folder that leads out of the module is not read.
        for (const ContentFolder& folder : contentFolders())
            outside_[static_cast<std::size_t>(folder.list)] =
                linkOutside(catalogue.contentRoot, catalogue.folder(folder.list)).has_value();
    }

    SearchSummary run(const SearchFound& found) {
        const unsigned cores = platform::usableCores();
        const std::size_t threads =
            std::min<std::size_t>(options_.threads != 0 ? options_.threads : cores,
                                  std::max<std::size_t>(1, jobs_.size()));
        std::vector<std::jthread> pool;
        for (std::size_t i = 1; i < threads; ++i) {
            try {
                pool.emplace_back([this] {
                    platform::useOwnFileTable();
                    Worker worker = newWorker();
                    while (takeOne(worker)) {
                    }
                });
            } catch (const std::exception&) {
                break; // those there are do the rest
            }
        }
        // The workers stop when the delivery ends, however it ends (`found`
        // may throw), before the pool joins them.
        struct Stop {
            std::atomic<bool>& stopped;
            ~Stop() { stopped.store(true); }
        } stop{stopped_};
        return deliver(found);
    }

private:
    bool cancelled() const {
        return stopped_.load(std::memory_order_relaxed) ||
               (options_.cancelled != nullptr && options_.cancelled->load());
    }

    Worker newWorker() const { return Worker(catalogue_, text_, options_.key); }

    // Searches the next file no one has taken; false when none is left.
    bool takeOne(Worker& worker) {
        if (cancelled())
            return false;
        const std::size_t index = next_.fetch_add(1);
        if (index >= jobs_.size())
            return false;
        const Job& job = jobs_[index];
        if (outside_[static_cast<std::size_t>(job.list)])
            outcomes_[index].skipped = true;
        else
            outcomes_[index] = worker.search(job);
        done_[index].store(true);
        if (waiting_.load()) {
            const std::lock_guard lock(mutex_);
            wake_.notify_one();
        }
        return true;
    }

    // Hands on each file's hits in order, searching files itself while the
    // next one is not done.
    SearchSummary deliver(const SearchFound& found) {
        SearchSummary summary;
        Worker worker = newWorker();
        for (std::size_t index = 0; index < jobs_.size(); ++index) {
            while (!done_[index].load()) {
                if (cancelled()) {
                    summary.cancelled = true;
                    return summary;
                }
                if (takeOne(worker))
                    continue;
                std::unique_lock lock(mutex_);
                waiting_.store(true);
                wake_.wait_for(lock, std::chrono::milliseconds(5),
                               [&] { return done_[index].load(); });
                waiting_.store(false);
            }
            if (cancelled()) {
                summary.cancelled = true;
                return summary;
            }
            Outcome outcome = std::move(outcomes_[index]);
            summary.filesRead += outcome.read;
            summary.filesSkipped += outcome.skipped;
            summary.hits += outcome.hits.size();
            if (!outcome.hits.empty())
                found(outcome.hits);
        }
        return summary;
    }

    const ContentCatalogue& catalogue_;
    const SearchOptions& options_;
    const TextMatch& text_;
    const std::vector<Job> jobs_;
    std::vector<Outcome> outcomes_;
    std::unique_ptr<std::atomic<bool>[]> done_;
    std::array<bool, kListCount> outside_{};
    std::atomic<std::size_t> next_{0};
    std::atomic<bool> stopped_{false};
    std::atomic<bool> waiting_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
};

} // namespace

SearchSummary searchModule(const ContentCatalogue& catalogue, const SearchOptions& options,
                           const SearchFound& found) {
    const TextMatch text(options.text, options.ignoreColourCodes);
    if (text.empty())
        return {};
    return Search(catalogue, options, text).run(found);
}

} // namespace kestrune
