#pragma once

#include <QFrame>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

class QLineEdit;
class QListView;

namespace kestrune::ui {

class FilteredNames;
class NameSource;

// "Go to file" for a panel's file box: a small list of its names that
// narrows as one types (anywhere in the name, ASCII letters in either case,
// Chinese as typed). The arrow keys move, Return picks, Escape closes.
class QuickOpen : public QFrame {
    Q_OBJECT
public:
    QuickOpen(const NameSource& names, QWidget* parent);

    // Shows the list over `anchor`, all names at first, the filter focused,
    // on the name of row `current` where given.
    void popUp(QWidget* anchor, std::optional<std::size_t> current = std::nullopt);
    // The names changed (the panel's folder on disk): the filter runs again.
    void namesChanged();

    // The filter as it stands, and the rows of the names it keeps.
    QLineEdit* filter() const { return filter_; }
    QListView* list() const { return list_; }

signals:
    // The row of the picked name in the file box's list.
    void picked(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pickCurrent();
    void moveSelection(int step);

    FilteredNames* model_;
    QLineEdit* filter_;
    QListView* list_;
};

} // namespace kestrune::ui
