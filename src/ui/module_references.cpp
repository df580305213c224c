#include "module_references.h"

#include "editor_tabs.h"

#include <QMetaObject>
#include <QPointer>

namespace kestrune::ui {

ModuleReferences::ModuleReferences(const ContentCatalogue& catalogue, QObject* parent)
    : QObject(parent), catalogue_(catalogue) {
    pause_.setSingleShot(true);
    pause_.setInterval(300);
    connect(&pause_, &QTimer::timeout, this, &ModuleReferences::rescan);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this,
            &ModuleReferences::folderChanged);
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
                    watcher_.addPath(
                        QString::fromStdU16String(catalogue_.folder(list).u16string()));
                emit ready();
            },
            Qt::QueuedConnection);
    });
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

void ModuleReferences::fileRenamed(ListId list, std::string_view from, std::string_view to,
                                   const std::vector<Referrer>& rewritten) {
    if (!index_)
        return;
    // What the renamed file names goes with it; the files that named it now
    // name the new name.
    index_->update(list, to, index_->namesOf(list, from));
    index_->update(list, from, {});
    restamp(list, from);
    restamp(list, to);
    for (const Referrer& referrer : rewritten) {
        index_->update(referrer.list, referrer.name,
                       namedFilesOf(catalogue_, referrer.list, referrer.name));
        restamp(referrer.list, referrer.name);
    }
    emit changed();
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
