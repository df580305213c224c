#pragma once

#include "content_catalogue.h"
#include "growing_name_list.h"
#include "record_kind.h"

#include <QAbstractListModel>

#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace kestrune::ui {

// The names behind a model, as the core holds them (for filtering a hundred
// thousand of them without making a QString of each).
class NameSource {
public:
    virtual ~NameSource() = default;
    virtual std::size_t nameCount() const = 0;
    virtual const std::string& nameAt(std::size_t row) const = 0;
};

// The last row that holds exactly `name` (a file named like the head entry
// stands after it), by the core's names: no QString is made of each.
std::optional<std::size_t> rowOfName(const NameSource& names, const QString& name);

// Names as a read-only item model. Names become QStrings only when a view
// asks for them, so that a list of a hundred thousand names costs nothing
// until its popup shows a few of them.
class NameSourceModel : public QAbstractListModel, public NameSource {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
};

// A name list read at start, as a model.
class NameListModel final : public NameSourceModel {
public:
    NameListModel(const NameList& names, QObject* parent);

    std::size_t nameCount() const override { return names_.size(); }
    const std::string& nameAt(std::size_t row) const override { return names_[row]; }

    // The editor renamed a file of the list: the catalogue's list, which
    // this model shows, gives up the old name and takes the new one at its
    // place, row by row, so that the boxes keep their texts.
    void rename(ContentCatalogue& catalogue, ListId list, std::string_view from,
                std::string_view to);
    // The catalogue's list was put in order in its place.
    void reordered() {
        beginResetModel();
        endResetModel();
    }

private:
    const NameList& names_; // lives as long as the catalogue, for the whole run
};

// Where a form's drop-down boxes take their choices from: a model per name
// list, and the flags.
class ChoiceModels {
public:
    virtual ~ChoiceModels() = default;
    // The model of a box's choices; nullptr for a box without any.
    QAbstractItemModel* modelFor(const Choices& choices) const;

protected:
    explicit ChoiceModels(QObject* owner);
    NameSourceModel*& listModel(ListId list) { return lists_[static_cast<std::size_t>(list)]; }

private:
    std::array<NameSourceModel*, kListCount> lists_{};
    NameListModel* flags_; // "true", "false"
};

// The name lists as item models, made once at start and shared by every form
// built afterwards: building a form costs the same for ten names as for a
// hundred thousand. The equipment form offers these, the lists as read at
// start.
class NameModels final : public ChoiceModels {
public:
    NameModels(const ContentCatalogue& catalogue, QObject* owner);

    NameListModel& list(ListId list) { return *lists_[static_cast<std::size_t>(list)]; }

private:
    std::array<NameListModel*, kListCount> lists_{};
};

// A growing name list as an item model: a name the list gains or loses
// shows up in, or goes from, every box that offers it.
class GrowingListModel final : public NameSourceModel {
public:
    GrowingListModel(const NameList& atStart, std::string_view head, QObject* parent);

    std::size_t nameCount() const override { return names_.size(); }
    const std::string& nameAt(std::size_t row) const override { return names_.at(row); }

    const GrowingNameList& names() const { return names_; }
    // Adds a name the list does not hold, in catalogue order.
    void add(std::string_view name);
    // Removes a listed name.
    void remove(std::string_view name);
    // No longer shares the catalogue's list, which is about to change.
    void detach() { names_.detach(); }
    // The folder was listed again: the list becomes `listing` (as the
    // catalogue lists the folder), the head entry staying first.
    void follow(NameList listing);
    // How many names add() has added: a listing begun before the last of
    // them may lack it.
    std::size_t additions() const { return additions_; }

private:
    GrowingNameList names_;
    std::size_t additions_ = 0;
};

// The lists the template, entry and gem editors offer: each panel's own
// files, growing with what it saves and following its folder on disk, and
// the lists its boxes name. Made when the first of these panels is built.
class PanelModels final : public ChoiceModels {
public:
    PanelModels(const ContentCatalogue& catalogue, QObject* owner);

    GrowingListModel& list(ListId list) const { return *growing_[static_cast<std::size_t>(list)]; }
    bool has(ListId list) const { return growing_[static_cast<std::size_t>(list)] != nullptr; }
    // The lists that follow their folders on disk, each with its folder.
    std::vector<std::pair<ListId, GrowingListModel*>> following() const;

private:
    std::array<GrowingListModel*, kListCount> growing_{};
};

// Where a panel's kind takes its lists from: the lists as read at start for
// a kind whose lists do not grow, the growing ones for the others (made
// when first asked for, so that a start that opens no such panel does not
// pay for them).
class PanelLists {
public:
    PanelLists(ContentCatalogue& catalogue, QObject* owner);

    const ChoiceModels& choicesFor(const RecordKind& kind);
    // The kind's file box names, as the load and the save decide by them.
    const GrowingNameList& files(const RecordKind& kind);
    // Whether a box of `kind` that offers `list` offers `name` as a file (a
    // head entry names none).
    bool offers(const RecordKind& kind, ListId list, std::string_view name);
    // After a save of a new file: the lists that grow gain it.
    void saved(const RecordKind& kind, std::string_view name);
    // After the editor moved a file to the recycle bin: the lists that grow lose it.
    void removed(const RecordKind& kind, std::string_view name);
    // The catalogue's lists were read unsorted: puts them in catalogue order,
    // before any box offers them.
    void putInOrder();
    // After the editor renamed a file of `list`: every list that offered
    // the old name, the lists read at start included, offers the new one.
    void renamed(ListId list, std::string_view from, std::string_view to);

private:
    PanelModels& growing();

    ContentCatalogue& catalogue_;
    QObject* owner_;
    NameModels atStart_;
    std::unique_ptr<PanelModels> growing_; // its models belong to owner_
    const GrowingNameList& atStart(ListId list);

    std::array<std::optional<GrowingNameList>, kListCount> startFiles_;
};

} // namespace kestrune::ui
