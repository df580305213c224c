#include "name_models.h"

#include "equipment_kind.h"
#include "qt_text.h"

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

ChoiceModels::ChoiceModels(QObject* owner) : flags_(new NameListModel(can(), owner)) {}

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
    for (const ContentFolder& folder : contentFolders())
        listModel(folder.list) = new NameListModel(catalogue.names(folder.list), owner);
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
}

PanelModels::PanelModels(const ContentCatalogue& catalogue, QObject* owner) : ChoiceModels(owner) {
    for (const ListId list :
         {ListId::Templates, ListId::BasicEntries, ListId::RandomEntries, ListId::Gems}) {
        GrowingListModel* model =
            new GrowingListModel(catalogue.names(list), contentFolder(list).fileBoxHead, owner);
        growing_[static_cast<std::size_t>(list)] = model;
        listModel(list) = model;
    }
}

} // namespace kestrune::ui
