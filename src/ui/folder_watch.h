#pragma once

#include "content_catalogue.h"

#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QObject>
#include <QThreadPool>
#include <QTimer>

#include <filesystem>
#include <utility>
#include <vector>

namespace kestrune::ui {

class GrowingListModel;

// Keeps growing lists in step with their folders. A change on disk (a file
// added, removed or renamed by another program, a git pull) is listed again
// once the changes pause, so that a burst costs one listing, and at most
// a fraction of a second after the first; each box that offers a list hears
// what it gained and lost. A folder that is missing is watched for from
// the nearest folder above it. The folders are listed on a worker thread, so
// that a folder of a hundred thousand files does not hold up the window.
class FolderWatch final : public QObject {
public:
    FolderWatch(const ContentCatalogue& catalogue,
                std::vector<std::pair<ListId, GrowingListModel*>> lists, QObject* parent);

private:
    struct Watched {
        ListId list;
        GrowingListModel* model;
        QString point; // the folder watched for it
        bool due = false;
        bool listing = false;      // a worker is listing it
        std::size_t additions = 0; // the model's when the listing began
    };

    void changed(const QString& folder);
    void relistDue();
    void listed(std::size_t index, NameList names);
    void watchPoints();

    const ContentCatalogue& catalogue_;
    std::vector<Watched> watched_;
    QFileSystemWatcher watcher_;
    QTimer pause_;
    QElapsedTimer firstChange_;
    // Last, so that it goes first, waiting for its workers while they can
    // still post to this object.
    QThreadPool workers_;
};

} // namespace kestrune::ui
