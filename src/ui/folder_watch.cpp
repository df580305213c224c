#include "folder_watch.h"

#include "growing_name_list.h"
#include "name_models.h"
#include "qt_text.h"

#include <algorithm>

namespace kestrune::ui {

namespace {

// The pause that ends a burst, and the longest a burst may put off the lists.
constexpr int kPauseMs = 150;
constexpr int kLongestWaitMs = 600;

} // namespace

FolderWatch::FolderWatch(const ContentCatalogue& catalogue,
                         std::vector<std::pair<ListId, GrowingListModel*>> lists, QObject* parent)
    : QObject(parent), catalogue_(catalogue) {
    for (const auto& [list, model] : lists)
        watched_.push_back({list, model, {}, true});
    pause_.setSingleShot(true);
    connect(&pause_, &QTimer::timeout, this, &FolderWatch::relistDue);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &FolderWatch::changed);
    watchPoints();
    // What changed between the start and now is caught up with at once.
    firstChange_.start();
    pause_.start(0);
}

void FolderWatch::changed(const QString& folder) {
    for (Watched& watched : watched_)
        if (watched.point == folder)
            watched.due = true;
    if (!pause_.isActive())
        firstChange_.start();
    if (firstChange_.elapsed() < kLongestWaitMs - kPauseMs)
        pause_.start(kPauseMs);
}

void FolderWatch::relistDue() {
    for (std::size_t index = 0; index < watched_.size(); ++index) {
        Watched& watched = watched_[index];
        if (!watched.due || watched.listing)
            continue; // one listing at a time: a change meanwhile lists again after it
        watched.due = false;
        watched.listing = true;
        watched.additions = watched.model->additions();
        workers_.start([this, index, folder = catalogue_.folder(watched.list),
                        head = contentFolder(watched.list).head] {
            std::vector<CatalogueProblem> problems; // a missing folder lists as the head entry
            // A folder or a pipe named like a file is no file to edit.
            NameList names = listYmlNames(folder, problems, head, platform::Entries::Files);
            // Dropped if the watch is gone by then.
            QMetaObject::invokeMethod(
                this,
                [this, index, names = std::move(names)]() mutable {
                    listed(index, std::move(names));
                },
                Qt::QueuedConnection);
        });
    }
    watchPoints();
}

void FolderWatch::listed(std::size_t index, NameList names) {
    Watched& watched = watched_[index];
    watched.listing = false;
    if (watched.model->additions() == watched.additions)
        watched.model->follow(std::move(names));
    else
        watched.due = true; // a save since: the listing may lack its file
    watchPoints();
    if (watched.due && !pause_.isActive())
        pause_.start(kPauseMs);
}

// Watches each list's folder, or where a missing one will appear; a folder
// that came or went since moves the point, and the list is listed again.
void FolderWatch::watchPoints() {
    QStringList wanted;
    for (Watched& watched : watched_) {
        const QString point = qtPath(watchPointFor(catalogue_.folder(watched.list)));
        if (point != watched.point && !watched.point.isEmpty()) {
            watched.due = true;
            pause_.start(kPauseMs);
        }
        watched.point = point;
        if (!point.isEmpty() && !wanted.contains(point))
            wanted.push_back(point);
    }
    QStringList stale;
    for (const QString& folder : watcher_.directories())
        if (!wanted.contains(folder))
            stale.push_back(folder);
    if (!stale.isEmpty())
        watcher_.removePaths(stale);
    const QStringList watching = watcher_.directories();
    QStringList fresh;
    for (const QString& folder : wanted)
        if (!watching.contains(folder))
            fresh.push_back(folder);
    if (!fresh.isEmpty())
        watcher_.addPaths(fresh);
}

} // namespace kestrune::ui
