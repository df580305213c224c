#include "module_search.h"

#include "file_search.h"
#include "listed_files.h"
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

    Outcome search(const ListedFile& job) {
        Outcome outcome;
        const auto bytes = reader_.read(job, yaml::kContentLimits.maxBytes);
        if (!bytes) {
            outcome.skipped = true; // a link out of the module, or unreadable
            return outcome;
        }
        outcome.read = true;
        FileSearch found = searchFileText(bytes.value(), text_, key_, scratch_);
        outcome.skipped = !found.readsAsYaml;
        outcome.hits = std::move(found.hits);
        for (SearchHit& hit : outcome.hits) {
            hit.list = job.list;
            hit.row = job.row;
            hit.name = catalogue_.names(job.list)[job.row];
        }
        return outcome;
    }

private:
    const ContentCatalogue& catalogue_;
    const TextMatch& text_;
    const std::optional<std::string>& key_;
    ListedFileReader reader_{catalogue_};
    std::string scratch_;
};

// The files, handed out in catalogue order to the workers and the calling
// thread; the calling thread hands their hits on in the same order.
class Search {
public:
    Search(const ContentCatalogue& catalogue, const SearchOptions& options, const TextMatch& text)
        : catalogue_(catalogue), options_(options), text_(text),
          jobs_(listedFiles(catalogue, options.list)), outcomes_(jobs_.size()),
          done_(std::make_unique<std::atomic<bool>[]>(jobs_.size())),
          outside_(foldersOutside(catalogue)) {} // such a folder is not read

    SearchSummary run(const SearchFound& found) {
        const std::size_t threads = readingThreads(options_.threads, jobs_.size());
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
        const ListedFile& job = jobs_[index];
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
    const std::vector<ListedFile> jobs_;
    std::vector<Outcome> outcomes_;
    std::unique_ptr<std::atomic<bool>[]> done_;
    const std::array<std::optional<LinkOutside>, kListCount> outside_;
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
