#include "check_command.h"

#include "check_rules.h"
#include "command_line_words.h"
#include "content_catalogue.h"
#include "finding_output.h"
#include "module_check.h"
#include "module_recovery.h"
#include "module_root.h"
#include "output_text.h"
#include "standard_output.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace kestrune::cli {

namespace {

namespace fs = std::filesystem;

// Prints "files done / total" over itself while the check runs, from half a
// second on, and clears it when done.
class ProgressLine {
public:
    ProgressLine(std::ostream& errors, std::size_t total, std::atomic<std::size_t>& done)
        : errors_(errors), total_(total), done_(done), thread_([this] { run(); }) {}
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;
    ~ProgressLine() {
        {
            std::lock_guard lock(mutex_);
            finished_ = true;
        }
        wake_.notify_one();
        thread_.join();
        if (shownOnce_)
            errors_ << "\r" << std::string(width_, ' ') << "\r" << std::flush;
    }

private:
    void run() {
        std::unique_lock lock(mutex_);
        if (wake_.wait_for(lock, std::chrono::milliseconds(500), [this] { return finished_; }))
            return;
        do {
            const std::string line = messages::checkProgress(done_.load(), total_);
            width_ = std::max(width_, line.size());
            errors_ << "\r" << line << std::flush;
            shownOnce_ = true;
        } while (
            !wake_.wait_for(lock, std::chrono::milliseconds(100), [this] { return finished_; }));
    }

    std::ostream& errors_;
    std::size_t total_;
    std::atomic<std::size_t>& done_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool finished_ = false;
    bool shownOnce_ = false;
    std::size_t width_ = 0;
    std::thread thread_;
};

} // namespace

int runCheck(const CheckCommandOptions& options, std::ostream& out, std::ostream& errors) {
    ModuleCheckOptions checking;
    checking.threads = options.threads;
    for (const std::string& name : options.disabled) {
        const auto rule = ruleNamed(name);
        if (!rule) {
            errors << "kestrune check: " << messages::unknownRule(name) << '\n';
            return 2;
        }
        checking.disabled.set(static_cast<std::size_t>(*rule));
    }

    const auto found = moduleRootOrSay(options.root, "check", errors);
    if (!found)
        return 2;
    const fs::path& root = *found;
    std::error_code error;
    const fs::path here = fs::current_path(error);
    recoverModule(root, errors);
    const ContentCatalogue catalogue = buildCatalogueAt(root);

    std::atomic<std::size_t> done{0};
    checking.done = &done;
    ModuleCheck check;
    {
        std::optional<ProgressLine> progress;
        if (options.progress)
            progress.emplace(errors, filesToCheck(catalogue), done);
        check = checkModule(catalogue, checking);
    }
    if (!check.contentFound) {
        errors << shownPath(root, here) << ": " << messages::noContentFolder() << '\n';
        return 2;
    }
    if (!options.quiet) {
        // Each folder's shown path once; a file's is that and its name.
        std::array<std::string, kListCount> folders;
        for (const ContentFolder& folder : contentFolders())
            folders[static_cast<std::size_t>(folder.list)] =
                shownPath(catalogue.folder(folder.list), here);
        for (const FindingsAt& place : check.places) {
            std::string path = place.file ? shownPath(*place.file, here)
                                          : folders[static_cast<std::size_t>(place.list)];
            if (place.row) {
                path += static_cast<char>(fs::path::preferred_separator);
                path += catalogue.names(place.list)[*place.row];
                path += ".yml";
            }
            for (const Finding& finding : place.findings)
                printFinding(out, options.format, path, finding);
        }
    }
    // JSON lines stay JSON: the summary goes with the messages.
    std::ostream& summary = options.format == CheckFormat::Json ? errors : out;
    std::size_t folders = 0;
    for (const FindingsAt& place : check.places)
        folders += !place.file && !place.row ? 1 : 0;
    summary << messages::checkSummary(check.filesChecked, check.findingCount,
                                      check.places.size() - folders, folders)
            << '\n';
    if (!outputComplete(out, errors))
        return 2;
    return check.findingCount == 0 ? 0 : 1;
}

} // namespace kestrune::cli
