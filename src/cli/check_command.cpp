#include "check_command.h"

#include "content_catalogue.h"
#include "module_check.h"
#include "path_text.h"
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

// Paths as short as the working folder allows.
std::string shown(const fs::path& path, const fs::path& here) {
    if (!here.empty()) {
        const fs::path relative = path.lexically_proximate(here);
        if (!relative.empty())
            return displayPath(relative);
    }
    return displayPath(path);
}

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
            const std::string line = "已检查 " + std::to_string(done_.load()) + " / " +
                                     std::to_string(total_) + " 个文件";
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

int runCheck(const CheckOptions& options, std::ostream& out, std::ostream& errors) {
    std::error_code error;
    const fs::path here = fs::current_path(error);
    const fs::path root = options.root ? options.root->lexically_normal() : contentRootFor(here);
    const ContentCatalogue catalogue = buildCatalogueAt(root);

    std::atomic<std::size_t> done{0};
    ModuleCheck check;
    {
        std::optional<ProgressLine> progress;
        if (options.progress)
            progress.emplace(errors, filesToCheck(catalogue), done);
        check = checkModule(catalogue, {options.threads, &done});
    }
    if (!check.contentFound) {
        errors << shown(root, here) << ": 这里没有内容文件夹（如 Modules/Equip/Equips）\n";
        return 2;
    }
    if (!options.quiet) {
        // Each folder's shown path once; a file's is that and its name.
        std::array<std::string, kListCount> folders;
        for (const ContentFolder& folder : contentFolders())
            folders[static_cast<std::size_t>(folder.list)] =
                shown(catalogue.folder(folder.list), here);
        for (const FindingsAt& place : check.places) {
            std::string path = folders[static_cast<std::size_t>(place.list)];
            if (place.row) {
                path += static_cast<char>(fs::path::preferred_separator);
                path += catalogue.names(place.list)[*place.row];
                path += ".yml";
            }
            for (const Finding& finding : place.findings) {
                out << path;
                if (finding.line > 0)
                    out << ':' << finding.line << ':' << finding.column;
                out << ": " << finding.message << '\n';
            }
        }
    }
    out << "已检查 " << check.filesChecked << " 个文件，";
    if (check.findingCount == 0)
        out << "没有发现问题\n";
    else
        out << "发现 " << check.findingCount << " 个问题（" << check.places.size() << " 处）\n";
    if (!outputComplete(out, errors))
        return 2;
    return check.findingCount == 0 ? 0 : 1;
}

} // namespace kestrune::cli
