#pragma once

#include "module_search.h"

#include <QFrame>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTimer;

namespace kestrune::ui {

// Ctrl+Shift+F: a box over the window that searches the whole module as it
// is on disk for the text typed, every kind and the class files, and lists
// each value and key that holds it as "文件 · 键 · text". The search runs on
// a thread of its own; its first results show while it reads the rest, and
// a new text stops it. Return or a click picks a result.
class SearchBox final : public QFrame {
    Q_OBJECT
public:
    SearchBox(std::filesystem::path contentRoot, QWidget* parent);
    ~SearchBox() override;

    void popUp();

    QLineEdit* query() const { return query_; }
    QListWidget* results() const { return results_; }
    QCheckBox* ignoreCodes() const { return ignoreCodes_; }
    // Whether a search is still reading (for tests, which wait for it).
    bool isSearching() const { return searching_; }
    const std::vector<SearchHit>& hits() const { return hits_; }
    // The text searched for, as the last search took it.
    const SearchOptions& lastSearch() const { return searched_; }

signals:
    void picked(const kestrune::SearchHit& hit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void start();
    void stop();
    void add(std::uint64_t generation, std::vector<SearchHit> hits);
    void finish(std::uint64_t generation, SearchSummary summary);
    void pickCurrent();
    void moveSelection(int step);

    std::filesystem::path root_;
    QLineEdit* query_;
    QCheckBox* ignoreCodes_;
    QListWidget* results_;
    QLabel* status_;
    QTimer* pause_; // the typing pauses before a search starts
    std::vector<SearchHit> hits_;
    SearchOptions searched_;
    std::uint64_t generation_ = 0; // of the search whose results are shown
    bool searching_ = false;
    bool pickWhenReady_ = false; // Return came before the results: the first is meant
    std::shared_ptr<std::atomic<bool>> cancelled_;
    // The module as listed for this opening of the box: once, by the first
    // search after popUp(), for every text typed until the box opens again.
    struct Listing {
        std::mutex lock;
        std::shared_ptr<const ContentCatalogue> catalogue;
    };
    std::shared_ptr<Listing> listing_ = std::make_shared<Listing>();
    std::jthread worker_;
};

} // namespace kestrune::ui
