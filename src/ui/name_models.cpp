#include "name_models.h"

#include "editor_tabs.h"
#include "folder_watch.h"
#include "qt_text.h"

#include <algorithm>

namespace kestrune::ui {

int NameSourceModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(nameCount());
}

QVariant NameSourceModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() ||
        (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return toQt(nameAt(static_cast<std::size_t>(index.row())));
}

Qt::ItemFlags NameSourceModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren
                           : Qt::NoItemFlags;
}

NameListModel::NameListModel(const NameList& names, QObject* parent)
    : NameSourceModel(parent), names_(names) {}

void NameListModel::rename(ContentCatalogue& catalogue, ListId list, std::string_view from,
                           std::string_view to) {
    NameList& names = catalogue.names(list);
    if (const auto row = catalogue.rowOf(list, from); row && *row >= catalogue.firstFileRow(list)) {
        beginRemoveRows({}, static_cast<int>(*row), static_cast<int>(*row));
        names.erase(names.begin() + static_cast<std::ptrdiff_t>(*row));
        endRemoveRows();
    }
    if (catalogue.contains(list, to))
        return;
    const std::size_t row = catalogue.placeFor(list, to);
    beginInsertRows({}, static_cast<int>(row), static_cast<int>(row));
    names.emplace(names.begin() + static_cast<std::ptrdiff_t>(row), to);
    endInsertRows();
}

ChoiceModels::ChoiceModels(QObject* owner) : flags_(new NameListModel(flagChoices(), owner)) {}

QAbstractItemModel* ChoiceModels::modelFor(const Choices& choices) const {
    switch (choices.from) {
    case Choices::From::Nothing:
        return nullptr;
    case Choices::From::Flags:
        return flags_;
    case Choices::From::Names:
        return lists_[static_cast<std::size_t>(choices.list)];
    }
    return nullptr;
}

NameModels::NameModels(const ContentCatalogue& catalogue, QObject* owner) : ChoiceModels(owner) {
    for (const ContentFolder& folder : contentFolders()) {
        auto* model = new NameListModel(catalogue.names(folder.list), owner);
        lists_[static_cast<std::size_t>(folder.list)] = model;
        listModel(folder.list) = model;
    }
}

GrowingListModel::GrowingListModel(const NameList& atStart, std::string_view head, QObject* parent)
    : NameSourceModel(parent), names_(atStart, head) {}

void GrowingListModel::add(std::string_view name) {
    const auto row = names_.placeFor(name);
    if (!row)
        return;
    beginInsertRows({}, static_cast<int>(*row), static_cast<int>(*row));
    names_.add(name);
    endInsertRows();
    ++additions_;
}

void GrowingListModel::remove(std::string_view name) {
    const auto row = names_.rowOf(name);
    if (!row)
        return;
    beginRemoveRows({}, static_cast<int>(*row), static_cast<int>(*row));
    names_.remove(name);
    endRemoveRows();
}

void GrowingListModel::follow(NameList listing) {
    // A few changes go to the boxes one row at a time, which keeps an open
    // list where it is; a burst, as one reset.
    constexpr std::size_t kRowByRow = 32;
    const ListingChange change = names_.changeTo(listing);
    if (change.removed.size() + change.added.size() > kRowByRow) {
        beginResetModel();
        names_.rebase(std::move(listing));
        endResetModel();
        return;
    }
    for (const std::string& name : change.removed) {
        const int row = static_cast<int>(*names_.rowOf(name));
        beginRemoveRows({}, row, row);
        names_.remove(name);
        endRemoveRows();
    }
    for (const std::string& name : change.added) {
        const int row = static_cast<int>(names_.rowFor(name));
        beginInsertRows({}, row, row);
        names_.insert(name);
        endInsertRows();
    }
    names_.rebase(std::move(listing)); // the same rows, without the copies made on the way
}

std::optional<std::size_t> rowOfName(const NameSource& names, const QString& name) {
    const std::string wanted = fromQt(name);
    for (std::size_t row = names.nameCount(); row-- > 0;)
        if (names.nameAt(row) == wanted)
            return row;
    return std::nullopt;
}

PanelModels::PanelModels(const ContentCatalogue& catalogue, QObject* owner) : ChoiceModels(owner) {
    // The lists of the kinds whose lists grow, whichever box offers them.
    for (const EditorTab& tab : editorTabs()) {
        for (const RecordKind* kind : tab.kinds) {
            GrowingListModel*& model = growing_[static_cast<std::size_t>(kind->list)];
            if (!kind->listGrows || model != nullptr)
                continue;
            model = new GrowingListModel(catalogue.names(kind->list),
                                         contentFolder(kind->list).fileBoxHead, owner);
            listModel(kind->list) = model;
        }
    }
}

std::vector<std::pair<ListId, GrowingListModel*>> PanelModels::following() const {
    std::vector<std::pair<ListId, GrowingListModel*>> lists;
    for (std::size_t i = 0; i < kListCount; ++i)
        if (growing_[i] != nullptr)
            lists.emplace_back(static_cast<ListId>(i), growing_[i]);
    return lists;
}

PanelLists::PanelLists(ContentCatalogue& catalogue, QObject* owner)
    : catalogue_(catalogue), owner_(owner), atStart_(catalogue, owner) {}

PanelModels& PanelLists::growing() {
    if (growing_ == nullptr) {
        growing_ = std::make_unique<PanelModels>(catalogue_, owner_);
        new FolderWatch(catalogue_, growing_->following(), owner_); // owned by owner_
    }
    return *growing_;
}

const ChoiceModels& PanelLists::choicesFor(const RecordKind& kind) {
    if (kind.listGrows)
        return growing();
    return atStart_;
}

const GrowingNameList& PanelLists::files(const RecordKind& kind) {
    if (kind.listGrows)
        return growing().list(kind.list).names();
    return atStart(kind.list);
}

const GrowingNameList& PanelLists::atStart(ListId list) {
    std::optional<GrowingNameList>& files = startFiles_[static_cast<std::size_t>(list)];
    if (!files)
        files.emplace(catalogue_.names(list), contentFolder(list).fileBoxHead);
    return *files;
}

bool PanelLists::offers(const RecordKind& kind, ListId list, std::string_view name) {
    const GrowingNameList& names =
        kind.listGrows && growing().has(list) ? growing().list(list).names() : atStart(list);
    return names.rowOf(name).has_value();
}

void PanelLists::saved(const RecordKind& kind, std::string_view name) {
    if (kind.listGrows)
        growing().list(kind.list).add(name);
}

void PanelLists::putInOrder() {
    if (std::none_of(catalogue_.sortPending.begin(), catalogue_.sortPending.end(),
                     [](bool pending) { return pending; }))
        return;
    sortPendingLists(catalogue_);
    for (const ContentFolder& folder : contentFolders())
        atStart_.list(folder.list).reordered();
}

void PanelLists::removed(const RecordKind& kind, std::string_view name) {
    if (kind.listGrows)
        growing().list(kind.list).remove(name); // a name it does not hold is left alone
}

void PanelLists::renamed(ListId list, std::string_view from, std::string_view to) {
    // The lists that were made from the catalogue's take copies before it changes.
    const std::size_t index = static_cast<std::size_t>(list);
    if (startFiles_[index])
        startFiles_[index]->detach();
    GrowingListModel* following = nullptr;
    if (growing_ != nullptr) {
        for (const auto& [each, model] : growing_->following())
            if (each == list)
                following = model;
        for (const auto& [each, model] : growing_->following())
            model->detach();
    }
    atStart_.list(list).rename(catalogue_, list, from, to);
    if (following != nullptr) {
        following->remove(from);
        following->add(to);
    }
}

} // namespace kestrune::ui
