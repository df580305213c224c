#pragma once

#include "content_catalogue.h"
#include "record_kind.h"

#include <QAbstractListModel>

#include <array>

namespace kestrune::ui {

// A name list as a read-only item model. Names become QStrings only when a
// view asks for them, so that a list of a hundred thousand names costs
// nothing until its popup shows a few of them.
class NameListModel final : public QAbstractListModel {
public:
    NameListModel(const NameList& names, QObject* parent);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    const NameList& names_; // lives as long as the catalogue, for the whole run
};

// The name lists as item models, made once at start and shared by every form
// built afterwards: building a form costs the same for ten names as for a
// hundred thousand.
class NameModels {
public:
    NameModels(const ContentCatalogue& catalogue, QObject* owner);

    // The model of a box's choices; nullptr for a box without any.
    NameListModel* modelFor(const Choices& choices) const;

private:
    std::array<NameListModel*, kListCount> lists_{};
    NameListModel* flags_; // `can`
};

} // namespace kestrune::ui
