#include "quick_open.h"

#include "list_keys.h"
#include "name_filter.h"
#include "name_models.h"
#include "panel_words.h"
#include "qt_text.h"
#include "selection_style.h"

#include <QAbstractListModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QVBoxLayout>

namespace kestrune::ui {

// The names that the filter keeps, as rows of the source list.
class FilteredNames final : public QAbstractListModel {
public:
    FilteredNames(const NameSource& names, QObject* parent)
        : QAbstractListModel(parent), names_(names) {}

    void setQuery(const QString& query) {
        beginResetModel();
        matchingRows(
            names_.nameCount(),
            [this](std::size_t row) -> const std::string& { return names_.nameAt(row); },
            fromQt(query), rows_);
        endResetModel();
    }
    int sourceRow(int row) const { return static_cast<int>(rows_[static_cast<std::size_t>(row)]); }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rowCount() || role != Qt::DisplayRole)
            return {};
        return toQt(names_.nameAt(rows_[static_cast<std::size_t>(index.row())]));
    }

private:
    const NameSource& names_;
    std::vector<std::uint32_t> rows_;
};

QuickOpen::QuickOpen(const NameSource& names, QWidget* parent)
    : QFrame(parent, Qt::Popup), model_(new FilteredNames(names, this)),
      filter_(new QLineEdit(this)), list_(new QListView(this)) {
    setObjectName(QStringLiteral("quickOpen"));
    // Its name as the system's window list and tools that drive the window
    // see it (a popup shows no title).
    setWindowTitle(toQt(messages::kQuickOpenName));
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    filter_->setObjectName(QStringLiteral("quickOpenFilter"));
    filter_->setPlaceholderText(toQt(messages::kQuickOpenPrompt));
    filter_->setAccessibleName(toQt(messages::kQuickOpenName));
    list_->setObjectName(QStringLiteral("quickOpenList"));
    list_->setUniformItemSizes(true); // a hundred thousand rows, measured once
    list_->setModel(model_);
    list_->setFocusPolicy(Qt::NoFocus);
    showSelectionInHighlight(list_); // the typing goes to the filter: the list has no focus
    layout->addWidget(filter_);
    layout->addWidget(list_);
    filter_->installEventFilter(this);
    connect(filter_, &QLineEdit::textChanged, this, [this](const QString& text) {
        model_->setQuery(text);
        moveSelection(0);
    });
    connect(list_, &QListView::clicked, this, [this] { pickCurrent(); });
}

void QuickOpen::popUp(QWidget* anchor, std::optional<std::size_t> current) {
    // Every name, as the list now holds them: clearing a filter that holds
    // text does that through textChanged.
    if (filter_->text().isEmpty()) {
        model_->setQuery(QString());
        moveSelection(0);
    } else {
        filter_->clear();
    }
    // With no filter every row is shown in the source's order.
    if (current && *current < static_cast<std::size_t>(model_->rowCount())) {
        const QModelIndex index = model_->index(static_cast<int>(*current));
        list_->setCurrentIndex(index);
        list_->scrollTo(index, QAbstractItemView::PositionAtCenter);
    }
    const QPoint corner = anchor->mapToGlobal(QPoint(0, 0));
    setGeometry(corner.x(), corner.y(), std::max(anchor->width(), 260), 220);
    show();
    filter_->setFocus();
}

void QuickOpen::namesChanged() {
    model_->setQuery(filter_->text());
    moveSelection(0);
}

void QuickOpen::moveSelection(int step) {
    const int rows = model_->rowCount();
    if (rows == 0)
        return;
    const int current = list_->currentIndex().isValid() ? list_->currentIndex().row() : 0;
    const int row = std::clamp(step == 0 ? 0 : current + step, 0, rows - 1);
    const QModelIndex index = model_->index(row);
    list_->setCurrentIndex(index);
    list_->scrollTo(index);
}

void QuickOpen::pickCurrent() {
    const QModelIndex current = list_->currentIndex();
    if (!current.isValid())
        return;
    const int row = model_->sourceRow(current.row());
    hide();
    emit picked(row);
}

bool QuickOpen::eventFilter(QObject* watched, QEvent* event) {
    if (watched == filter_ &&
        applyListKey(
            event, this, [this](int step) { moveSelection(step); }, [this] { pickCurrent(); }))
        return true;
    return QFrame::eventFilter(watched, event);
}

} // namespace kestrune::ui
