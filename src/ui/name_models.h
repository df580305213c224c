#pragma once

#include "content_catalogue.h"

#include <QAbstractListModel>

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
struct NameModels {
    NameModels(const ContentCatalogue& catalogue, QObject* owner);

    NameListModel* ll4; // main files
    NameListModel* t3;  // templates, for both template boxes
    NameListModel* o3;  // classes
    NameListModel* b3;  // basic entries
    NameListModel* r3;  // random entries
    NameListModel* can; // "true", "false"
};

} // namespace kestrune::ui
