#include "module_references.h"

#include "editor_tabs.h"
#include "qt_text.h"

#include <QGuiApplication>
#include <QMetaObject>
#include <QPointer>
#include <QSet>

#include <utility>

namespace kestrune::ui {

namespace {

// Files watched one by one, at most: past that, a file rewritten in place
// is seen when its folder changes or the window is active again.
constexpr std::size_t kMostWatchedFiles = 20000;

} // namespace

ModuleReferences::ModuleReferences(const ContentCatalogue& catalogue, QObject* parent)
    : QObject(parent), catalogue_(catalogue) {
    pause_.setSingleShot(true);
    pause_.setInterval(300);
    connect(&pause_, &QTimer::timeout, this, &ModuleReferences::rescan);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this,
            &ModuleReferences::folderChanged);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &ModuleReferences::folderChanged);
    // Back from another program, which may have changed any file.
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state == Qt::ApplicationActive && index_)
                    folderChanged();
            });
}

ModuleReferences::~ModuleReferences() {
    // The threads post to this object: they end before it does.
    rescanner_ = {};
    builder_ = {};
}

void ModuleReferences::start() {
    if (builder_.joinable() || index_)
        return;
    builder_ = std::jthread([this](std::stop_token stop) {
        auto built = std::make_shared<ReferenceIndex>(ReferenceIndex::build(catalogue_, 0, stop));
        if (stop.stop_requested())
            return; // the window is closing
        auto stamps = std::make_shared<std::map<ListId, FileStamps>>();
        for (const ListId list : namingLists())
            (*stamps)[list] = stampsOf(catalogue_.folder(list));
        QMetaObject::invokeMethod(
            this,
            [this, built, stamps] {
                index_ = std::make_unique<ReferenceIndex>(std::move(*built));
                stamps_ = std::move(*stamps);
                // Files changed by other programs (a git pull, another
                // editor) are read again.
                for (const ListId list : namingLists())
                    watcher_.addPath(qtPath(catalogue_.folder(list)));
                watchFiles();
                for (const Renamed& renamed : std::exchange(pendingRenames_, {}))
                    applyRename(renamed);
                emit ready();
            },
            Qt::QueuedConnection);
    });
}

void ModuleReferences::finishBuilding() {
    if (builder_.joinable())
        builder_.join();
}

void ModuleReferences::watchFiles() {
    const QStringList watching = watcher_.files();
    const QSet<QString> watched(watching.begin(), watching.end());
    QStringList wanted;
    std::size_t count = 0;
    for (const auto& [list, stamps] : stamps_) {
        for (const auto& [name, stamp] : stamps) {
            if (++count > kMostWatchedFiles)
                break;
            const QString file = qtPath(catalogue_.fileOf(list, name));
            if (!watched.contains(file))
                wanted.push_back(file);
        }
    }
    if (!wanted.isEmpty())
        watcher_.addPaths(wanted);
}

void ModuleReferences::restamp(ListId list, std::string_view name) {
    const auto folder = stamps_.find(list);
    if (folder == stamps_.end())
        return;
    std::error_code error;
    const std::filesystem::path file = catalogue_.fileOf(list, name);
    const auto written = std::filesystem::last_write_time(file, error);
    if (error) {
        if (const auto found = folder->second.find(name); found != folder->second.end())
            folder->second.erase(found);
        return;
    }
    folder->second[std::string(name)] = {written, std::filesystem::file_size(file, error)};
}

void ModuleReferences::folderChanged() {
    pause_.start();
}

void ModuleReferences::rescan() {
    if (rescanning_) {
        rescanAgain_ = true;
        return;
    }
    rescanning_ = true;
    rescanner_ = std::jthread([this, before = stamps_] {
        auto found = std::make_shared<Rescan>();
        for (const auto& [list, stamps] : before) {
            FileStamps now = stampsOf(catalogue_.folder(list));
            for (std::string& name : changedNames(stamps, now)) {
                std::vector<NamedFile> named = namedFilesOf(catalogue_, list, name);
                found->updates.emplace_back(list, std::move(name), std::move(named));
            }
            found->stamps.emplace_back(list, std::move(now));
        }
        QMetaObject::invokeMethod(
            this, [this, found] { apply(std::move(*found)); }, Qt::QueuedConnection);
    });
}

void ModuleReferences::apply(Rescan found) {
    rescanning_ = false;
    for (auto& [list, stamps] : found.stamps)
        stamps_[list] = std::move(stamps);
    for (const auto& [list, name, named] : found.updates)
        index_->update(list, name, named);
    // A file replaced by a rename of its own is a new file to the system.
    watchFiles();
    if (!found.updates.empty())
        emit changed();
    if (rescanAgain_) {
        rescanAgain_ = false;
        rescan();
    }
}

std::vector<Referrer> ModuleReferences::referrersOf(ListId list, std::string_view name) const {
    return index_ ? index_->referrersOf(list, name) : std::vector<Referrer>();
}

std::size_t ModuleReferences::countOf(ListId list, std::string_view name) const {
    return index_ ? index_->countOf(list, name) : 0;
}

void ModuleReferences::fileSaved(ListId list, std::string_view name) {
    if (!index_)
        return;
    index_->update(list, name, namedFilesOf(catalogue_, list, name));
    restamp(list, name); // its own save is no change from outside
    emit changed();
}

void ModuleReferences::fileRenamed(const RenamePlan& plan) {
    Renamed renamed{plan.list, plan.from, plan.to, {}};
    for (const RenameEdit& edit : plan.edits)
        renamed.changed.emplace_back(edit.list, edit.name);
    if (!index_) {
        pendingRenames_.push_back(std::move(renamed)); // the index being built predates it
        return;
    }
    applyRename(renamed);
    emit changed();
}

void ModuleReferences::applyRename(const Renamed& renamed) {
    // What the renamed file names goes with it; the files that named it now
    // name the new name.
    index_->update(renamed.list, renamed.to, index_->namesOf(renamed.list, renamed.from));
    index_->update(renamed.list, renamed.from, {});
    restamp(renamed.list, renamed.from);
    restamp(renamed.list, renamed.to);
    for (const auto& [list, name] : renamed.changed) {
        index_->update(list, name, namedFilesOf(catalogue_, list, name));
        restamp(list, name);
    }
    watchFiles();
}

bool isNamedList(ListId list) {
    for (const EditorTab& tab : editorTabs())
        for (const RecordKind* kind : tab.kinds)
            for (const FieldSpec& field : kind->fields)
                if (field.choices.from == Choices::From::Names &&
                    field.type != WidgetType::FileBox && field.choices.list == list)
                    return true;
    return false;
}

} // namespace kestrune::ui
