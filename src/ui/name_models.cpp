#include "name_models.h"

#include "equipment_load.h"
#include "qt_text.h"

namespace kestrune::ui {

NameListModel::NameListModel(const NameList& names, QObject* parent)
    : QAbstractListModel(parent), names_(names) {}

int NameListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(names_.size());
}

QVariant NameListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() ||
        (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return toQt(names_[static_cast<std::size_t>(index.row())]);
}

Qt::ItemFlags NameListModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren
                           : Qt::NoItemFlags;
}

NameModels::NameModels(const ContentCatalogue& catalogue, QObject* owner)
    : ll4(new NameListModel(catalogue.ll4(), owner)), t3(new NameListModel(catalogue.t3, owner)),
      o3(new NameListModel(catalogue.o3, owner)), b3(new NameListModel(catalogue.b3, owner)),
      r3(new NameListModel(catalogue.r3, owner)), can(new NameListModel(kestrune::can(), owner)) {}

} // namespace kestrune::ui
