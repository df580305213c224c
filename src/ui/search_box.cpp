#include "search_box.h"

#include "editor_tabs.h"
#include "list_keys.h"
#include "panel_words.h"
#include "qt_text.h"
#include "selection_style.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <utility>

namespace kestrune::ui {

namespace {

// Past this many hits the search stops: the list is for going to a file.
constexpr std::size_t kMaxHits = 2000;
// Results go to the window in batches, at least this often while they come.
constexpr auto kBatchInterval = std::chrono::milliseconds(30);
constexpr std::size_t kBatchSize = 200;
constexpr int kTypingPauseMs = 150;

} // namespace

SearchBox::SearchBox(std::filesystem::path contentRoot, QWidget* parent)
    : QFrame(parent, Qt::Popup), root_(std::move(contentRoot)), query_(new QLineEdit(this)),
      ignoreCodes_(new QCheckBox(toQt(messages::kIgnoreCodes), this)),
      results_(new QListWidget(this)), status_(new QLabel(this)), pause_(new QTimer(this)) {
    setObjectName(QStringLiteral("moduleSearch"));
    setWindowTitle(toQt(messages::kSearchName));
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    query_->setObjectName(QStringLiteral("moduleSearchText"));
    query_->setPlaceholderText(toQt(messages::kSearchPrompt));
    query_->setAccessibleName(toQt(messages::kSearchName));
    ignoreCodes_->setObjectName(QStringLiteral("moduleSearchIgnoreCodes"));
    ignoreCodes_->setChecked(true);
    row->addWidget(query_, 1);
    row->addWidget(ignoreCodes_);
    layout->addLayout(row);
    results_->setObjectName(QStringLiteral("moduleSearchResults"));
    results_->setUniformItemSizes(true);
    results_->setFocusPolicy(Qt::NoFocus);
    showSelectionInHighlight(results_); // the typing goes to the text: the list has no focus
    layout->addWidget(results_, 1);
    status_->setObjectName(QStringLiteral("moduleSearchStatus"));
    layout->addWidget(status_);
    query_->installEventFilter(this);
    pause_->setSingleShot(true);
    pause_->setInterval(kTypingPauseMs);
    connect(pause_, &QTimer::timeout, this, &SearchBox::start);
    connect(query_, &QLineEdit::textChanged, pause_, qOverload<>(&QTimer::start));
    connect(ignoreCodes_, &QCheckBox::toggled, this, &SearchBox::start);
    connect(results_, &QListWidget::itemClicked, this, [this] { pickCurrent(); });
}

SearchBox::~SearchBox() {
    stop();
}

void SearchBox::popUp() {
    // Files made, renamed or removed while it was closed are searched as they
    // are now: a search cut short by the closing runs again.
    const bool unfinished = searching_;
    stop();
    listing_ = std::make_shared<Listing>();
    QWidget* window = parentWidget();
    const QPoint corner = window->mapToGlobal(QPoint(10, 10));
    setGeometry(corner.x(), corner.y(), window->width() - 20, std::min(window->height() - 20, 320));
    show();
    query_->setFocus();
    query_->selectAll();
    if (unfinished)
        start();
}

void SearchBox::stop() {
    if (cancelled_)
        cancelled_->store(true);
    if (worker_.joinable())
        worker_.join();
    searching_ = false;
    ++generation_; // what it sent and the window has not shown yet is dropped
}

void SearchBox::start() {
    pause_->stop();
    stop();
    pickWhenReady_ = false;
    hits_.clear();
    results_->clear();
    SearchOptions options;
    options.text = fromQt(query_->text());
    options.ignoreColourCodes = ignoreCodes_->isChecked();
    searched_ = options;
    if (options.text.empty()) {
        status_->clear();
        return;
    }
    cancelled_ = std::make_shared<std::atomic<bool>>(false);
    options.cancelled = cancelled_.get();
    searching_ = true;
    status_->setText(toQt(messages::searchStatus(0, 0, false, false, 0)));
    worker_ = std::jthread(
        [this, options, generation = generation_, cancelled = cancelled_, listing = listing_] {
            std::shared_ptr<const ContentCatalogue> module;
            {
                const std::lock_guard<std::mutex> held(listing->lock);
                if (!listing->catalogue)
                    listing->catalogue =
                        std::make_shared<const ContentCatalogue>(buildCatalogueAt(root_));
                module = listing->catalogue;
            }
            const ContentCatalogue& catalogue = *module;
            std::vector<SearchHit> pending;
            std::size_t total = 0;
            auto sent = std::chrono::steady_clock::now();
            const auto send = [&] {
                if (pending.empty())
                    return;
                QMetaObject::invokeMethod(
                    this,
                    [this, generation, batch = std::move(pending)]() mutable {
                        add(generation, std::move(batch));
                    },
                    Qt::QueuedConnection);
                pending.clear();
                sent = std::chrono::steady_clock::now();
            };
            SearchSummary summary =
                searchModule(catalogue, options, [&](std::span<const SearchHit> hits) {
                    for (const SearchHit& hit : hits) {
                        if (total == kMaxHits) {
                            cancelled->store(true); // what is listed is enough to go on
                            break;
                        }
                        pending.push_back(hit);
                        ++total;
                    }
                    if (pending.size() >= kBatchSize ||
                        std::chrono::steady_clock::now() - sent >= kBatchInterval)
                        send();
                });
            send();
            summary.hits = total;
            QMetaObject::invokeMethod(
                this, [this, generation, summary] { finish(generation, summary); },
                Qt::QueuedConnection);
        });
}

void SearchBox::add(std::uint64_t generation, std::vector<SearchHit> hits) {
    if (generation != generation_)
        return; // an earlier text's
    const bool first = hits_.empty();
    for (SearchHit& hit : hits) {
        auto* item = new QListWidgetItem(
            toQt(messages::searchHitItem(hit.list, hit.name, hit.keyPath, hit.value, hit.inKey)),
            results_);
        item->setData(Qt::UserRole, static_cast<qulonglong>(hits_.size()));
        if (kindOf(hit.list) == nullptr) {
            item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
            item->setToolTip(toQt(messages::noPanelFor(hit.list)));
        }
        hits_.push_back(std::move(hit));
    }
    status_->setText(toQt(messages::searchStatus(hits_.size(), 0, false, false, 0)));
    if (first)
        moveSelection(0);
    if (std::exchange(pickWhenReady_, false) && results_->currentItem() != nullptr)
        pickCurrent();
}

void SearchBox::finish(std::uint64_t generation, SearchSummary summary) {
    if (generation != generation_)
        return;
    if (worker_.joinable())
        worker_.join();
    searching_ = false;
    std::size_t files = 0;
    for (std::size_t i = 0; i < hits_.size(); ++i)
        files += i == 0 || hits_[i].list != hits_[i - 1].list || hits_[i].row != hits_[i - 1].row;
    const bool capped = hits_.size() >= kMaxHits;
    status_->setText(
        toQt(messages::searchStatus(hits_.size(), files, true, capped, summary.filesSkipped)));
}

void SearchBox::moveSelection(int step) {
    const int rows = results_->count();
    if (rows == 0)
        return;
    int row = results_->currentRow() < 0 ? -1 : results_->currentRow();
    // The next row a pick can open, in the direction of the step.
    const int direction = step < 0 ? -1 : 1;
    int target = step == 0 ? 0 : std::clamp(row + step, 0, rows - 1);
    while (target >= 0 && target < rows && !(results_->item(target)->flags() & Qt::ItemIsEnabled))
        target += direction;
    if (target < 0 || target >= rows)
        return;
    results_->setCurrentRow(target);
    results_->scrollToItem(results_->item(target));
}

void SearchBox::pickCurrent() {
    if (pause_->isActive()) {
        // Return before the pause: the first result of the text typed is meant.
        start();
        pickWhenReady_ = searching_;
        return;
    }
    QListWidgetItem* item = results_->currentItem();
    if (item == nullptr && searching_) {
        pickWhenReady_ = true;
        return;
    }
    if (item == nullptr || !(item->flags() & Qt::ItemIsEnabled))
        return;
    const SearchHit hit = hits_[item->data(Qt::UserRole).toULongLong()];
    hide();
    emit picked(hit);
}

bool SearchBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == query_ &&
        applyListKey(
            event, this, [this](int step) { moveSelection(step); }, [this] { pickCurrent(); }))
        return true;
    return QFrame::eventFilter(watched, event);
}

} // namespace kestrune::ui
