#pragma once

#include "content_catalogue.h"
#include "module_rename.h"
#include "reference_index.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

#include <map>
#include <memory>
#include <string_view>
#include <thread>
#include <tuple>
#include <vector>

namespace kestrune::ui {

// Who names whom in the module, for the panels: the reference index, built
// on a thread of its own once the window is up (start-up does not wait for
// it), then kept up to date as the panels save and rename.
class ModuleReferences : public QObject {
    Q_OBJECT
public:
    explicit ModuleReferences(const ContentCatalogue& catalogue, QObject* parent = nullptr);
    ~ModuleReferences() override;

    // Starts building the index; ready() follows on the window's thread.
    void start();
    bool isReady() const { return index_ != nullptr; }

    // The files that name `name` of `list`; none before the index is ready.
    std::vector<Referrer> referrersOf(ListId list, std::string_view name) const;
    std::size_t countOf(ListId list, std::string_view name) const;
    const ReferenceIndex* index() const { return index_.get(); }

    // A file of `list` was written: what it names is read again.
    void fileSaved(ListId list, std::string_view name);
    // A file was renamed and the files that named it changed.
    void fileRenamed(const RenamePlan& plan);
    // Waits for the index's build to end, so that the catalogue's lists may
    // change; the index comes as before, with what changed meanwhile.
    void finishBuilding();

signals:
    void ready();
    void changed();

private:
    // What a look at the naming folders found: each file changed outside
    // since the last look, with what it names now.
    struct Rescan {
        std::vector<std::pair<ListId, FileStamps>> stamps;
        std::vector<std::tuple<ListId, std::string, std::vector<NamedFile>>> updates;
    };
    // A rename the index has yet to take in: the renamed file, and the
    // files that named it.
    struct Renamed {
        ListId list;
        std::string from;
        std::string to;
        std::vector<std::pair<ListId, std::string>> changed;
    };
    void restamp(ListId list, std::string_view name);
    void folderChanged();
    void rescan();
    void apply(Rescan found);
    void applyRename(const Renamed& renamed);
    // Watches the naming files themselves: a file rewritten in place
    // changes no folder.
    void watchFiles();

    const ContentCatalogue& catalogue_;
    std::unique_ptr<ReferenceIndex> index_;
    std::map<ListId, FileStamps> stamps_; // of the naming folders, as last seen
    QFileSystemWatcher watcher_;
    QTimer pause_; // changes come in bursts: one look after them
    bool rescanning_ = false;
    bool rescanAgain_ = false;
    std::vector<Renamed> pendingRenames_; // made while the index was built
    std::jthread builder_;                // last, so that it is joined before the rest goes
    std::jthread rescanner_;
};

// Whether some kind's field names files of `list`: only those can be named.
bool isNamedList(ListId list);

} // namespace kestrune::ui
