#include "main_window.h"

#include "change_words.h"
#include "choice_box.h"
#include "editor_tabs.h"
#include "form_rules.h"
#include "module_references.h"
#include "notifier.h"
#include "panel_words.h"
#include "qt_text.h"
#include "quick_open.h"
#include "record_form.h"
#include "record_panel.h"
#include "search_box.h"
#include "tab_bar.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace kestrune::ui {

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 460;
constexpr int kIndexDelayMs = 250;

} // namespace

MainWindow::MainWindow(ContentCatalogue& catalogue, Notifier& notifier, QWidget* parent)
    : QWidget(parent), catalogue_(catalogue), notifier_(notifier), lists_(catalogue, this) {
    setObjectName("main");
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(1, 1);

    references_ = new ModuleReferences(catalogue_, this);
    // Each panel builds its form when its tab is first chosen.
    for (const EditorTab& tab : editorTabs()) {
        auto* panel = new RecordPanel(tab, catalogue_, lists_, notifier_, this);
        panel->setReferences(references_);
        connect(panel, &RecordPanel::openFile, this, &MainWindow::openNamed);
        connect(panel, &RecordPanel::renamed, this, &MainWindow::fileRenamed);
        connect(panel, &RecordPanel::modifiedChanged, this, &MainWindow::showModified);
        panel->hide();
        grid->addWidget(panel, 1, 0, Qt::AlignTop | Qt::AlignLeft);
        panels_.push_back(panel);
    }

    setWindowTitle(QStringLiteral("KestruneEditor-1.0"));
    setFixedSize(kWidth, kHeight);
    buildTabBar();

    // Additions to the keyboard: the form's own focus order is untouched.
    auto* open = new QShortcut(QKeySequence(QStringLiteral("Ctrl+P")), this);
    connect(open, &QShortcut::activated, this, &MainWindow::quickOpen);
    auto* write = new QShortcut(QKeySequence::Save, this);
    connect(write, &QShortcut::activated, this, &MainWindow::pressWrite);
    auto* search = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F), this);
    connect(search, &QShortcut::activated, this, &MainWindow::searchModule);
    auto* copy = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), this);
    connect(copy, &QShortcut::activated, this, [this] {
        if (RecordPanel* shown = currentPanel(); shown != nullptr)
            shown->saveAs();
    });
    auto* rename = new QShortcut(QKeySequence(Qt::Key_F2), this);
    connect(rename, &QShortcut::activated, this, [this] {
        if (RecordPanel* shown = currentPanel(); shown != nullptr)
            shown->rename();
    });
    auto* reload = new QShortcut(QKeySequence(Qt::Key_F5), this);
    connect(reload, &QShortcut::activated, this, [this] {
        if (RecordPanel* shown = currentPanel())
            shown->reload();
    });
    auto* back = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Left), this);
    connect(back, &QShortcut::activated, this, &MainWindow::goBack);
    // The tabs from the keyboard, each key as a click on a tab.
    const auto onKeys = [this](std::initializer_list<QKeySequence> keys, auto slot) {
        for (const QKeySequence& sequence : keys)
            connect(new QShortcut(sequence, this), &QShortcut::activated, this, slot);
    };
    onKeys({QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)},
           [this] { cycleTabs(1); });
    onKeys({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
            QKeySequence(Qt::CTRL | Qt::Key_PageUp)},
           [this] { cycleTabs(-1); });
    for (int tab = 0; tab < static_cast<int>(panels_.size()) && tab < 9; ++tab)
        onKeys({QKeySequence(Qt::ALT | static_cast<Qt::Key>(Qt::Key_1 + tab))},
               [this, tab] { frame0_->button(tab)->click(); });
    // The index of references is made once the window is up and drawn, so
    // that it takes nothing from the start.
    QTimer::singleShot(kIndexDelayMs, references_, [this] {
        lists_.putInOrder();
        references_->start();
    });
}

void MainWindow::cycleTabs(int step) {
    const int count = static_cast<int>(panels_.size());
    const int next = tab_ < 0 ? (step > 0 ? 0 : count - 1) : (tab_ + step % count + count) % count;
    frame0_->button(next)->click();
}

void MainWindow::quickOpen() {
    const RecordPanel* shown = currentPanel();
    if (shown == nullptr || shown->form() == nullptr)
        return;
    RecordForm* form = shown->form();
    const auto* names = dynamic_cast<const NameSource*>(form->fileBox()->model());
    if (names == nullptr)
        return;
    delete quickOpen_;
    quickOpen_ = new QuickOpen(*names, this);
    connect(quickOpen_, &QuickOpen::picked, this, &MainWindow::pickFromQuickOpen);
    // A list that follows its folder may change while the quick list is open.
    QAbstractItemModel* files = form->fileBox()->model();
    const auto changed = [open = quickOpen_] { open->namesChanged(); };
    connect(files, &QAbstractItemModel::rowsInserted, quickOpen_, changed);
    connect(files, &QAbstractItemModel::rowsRemoved, quickOpen_, changed);
    connect(files, &QAbstractItemModel::modelReset, quickOpen_, changed);
    // It starts on the file shown.
    quickOpen_->popUp(form->fileBox(), rowOfName(*names, form->fileBox()->currentText()));
}

void MainWindow::searchModule() {
    if (search_ == nullptr) {
        search_ = new SearchBox(catalogue_.contentRoot, this);
        connect(search_, &SearchBox::picked, this, &MainWindow::openHit);
    }
    search_->popUp();
}

bool MainWindow::openHit(const SearchHit& hit) {
    if (kindOf(hit.list) == nullptr || !openNamed(hit.list, toQt(hit.name)))
        return false;
    RecordPanel* shown = currentPanel();
    const std::optional<std::size_t> field = fieldOfKey(shown->kind(), hit.keyPath);
    if (field) {
        const QString text = toQt(search_ != nullptr ? search_->lastSearch().text : std::string());
        shown->form()->focusText(*field, text);
    }
    return true;
}

void MainWindow::pickFromQuickOpen(int row) {
    RecordPanel* shown = currentPanel();
    if (shown == nullptr || shown->form() == nullptr)
        return;
    shown->form()->fileBox()->setCurrentIndex(row);
    shown->reador1();
    shown->form()->focusFirstField();
}

void MainWindow::pressWrite() {
    if (RecordPanel* shown = currentPanel(); shown != nullptr && shown->form() != nullptr)
        shown->rorw1();
}

void MainWindow::buildTabBar() {
    frame0_ = new TabBar(this);
    static_cast<QGridLayout*>(layout())->addWidget(frame0_, 0, 0, Qt::AlignTop | Qt::AlignLeft);
    connect(frame0_, &TabBar::chosen, this, &MainWindow::chooseTab);
}

void MainWindow::reportAfterFirstPaint(Recovery recovery) {
    startNotices_ = std::move(recovery);
}

void MainWindow::reportRecovery(const Recovery& recovery) {
    const std::string text = messages::recoveryNotice(recovery);
    if (!text.empty())
        notifier_.notify(this, toQt(messages::kNoticeTitle), toQt(text));
}

void MainWindow::fileRenamed(const RenamePlan& plan) {
    // The index is built from the catalogue's lists on a thread of its own:
    // it is done before they change.
    references_->finishBuilding();
    lists_.renamed(plan.list, plan.from, plan.to);
    references_->fileRenamed(plan);
}

void MainWindow::reportCatalogueProblems() {
    const std::string text = messages::startupNotice(catalogue_.problems);
    if (!text.empty())
        notifier_.notify(this, toQt(messages::kNoticeTitle), toQt(text));
}

RecordPanel* MainWindow::panel(int value) const {
    return value >= 0 && value < static_cast<int>(panels_.size()) ? panels_[value] : nullptr;
}

RecordPanel* MainWindow::currentPanel() const {
    return panel(tab_);
}

bool MainWindow::event(QEvent* event) {
    // The window shows no list until a tab is chosen: it paints first, and
    // the lists are sorted before the next event (a click) is handled.
    if (event->type() == QEvent::Paint && !std::exchange(orderAsked_, true))
        QTimer::singleShot(0, this, [this] {
            lists_.putInOrder();
            if (std::optional<Recovery> recovery = std::exchange(startNotices_, std::nullopt)) {
                reportRecovery(*recovery);
                reportCatalogueProblems();
            }
        });
    return QWidget::event(event);
}

void MainWindow::chooseTab(int value) {
    lists_.putInOrder(); // a tab chosen before the first paint
    RecordPanel* leaving = currentPanel();
    if (leaving != nullptr && value != tab_) {
        if (!leaving->settleUnsavedChanges()) {
            frame0_->button(tab_)->setChecked(true);
            return;
        }
        leaving->hide();
    }
    tab_ = value;
    panels_[static_cast<std::size_t>(value)]->equip();
    showModified();
}

void MainWindow::showModified() {
    // The title is the plain one until the panel shown holds changes.
    const RecordPanel* shown = currentPanel();
    const bool modified = shown != nullptr && shown->isModified();
    setWindowTitle(modified ? QStringLiteral("KestruneEditor-1.0[*]")
                            : QStringLiteral("KestruneEditor-1.0"));
    setWindowModified(modified);
    // Each tab whose panel holds changes: its text in italics, and a tooltip.
    for (std::size_t tab = 0; tab < panels_.size(); ++tab) {
        QPushButton* button = frame0_->button(static_cast<int>(tab));
        const bool changed = panels_[tab]->isModified();
        QFont font = button->font();
        if (font.italic() != changed) {
            font.setItalic(changed);
            button->setFont(font);
        }
        button->setToolTip(changed ? toQt(messages::kUnsavedMark) : QString());
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (RecordPanel* open = currentPanel(); open != nullptr && !open->settleUnsavedChanges()) {
        event->ignore();
        return;
    }
    event->accept();
}

bool MainWindow::openNamed(ListId list, const QString& name) {
    int target = -1;
    for (std::size_t tab = 0; tab < panels_.size() && target < 0; ++tab)
        for (const RecordKind* kind : editorTabs()[tab].kinds)
            if (kind->list == list)
                target = static_cast<int>(tab);
    if (target < 0)
        return false; // no panel edits that list
    std::optional<Place> from;
    if (RecordPanel* shown = currentPanel())
        from = Place{tab_, shown->kind().list, shown->fileName()};
    if (target != tab_) {
        frame0_->button(target)->setChecked(true);
        chooseTab(target);
        if (tab_ != target)
            return false; // the user kept the panel's unsaved changes
    }
    RecordPanel* opened = panels_[static_cast<std::size_t>(target)];
    if (!opened->openNamed(list, name))
        return false;
    opened->form()->focusFirstField();
    if (from)
        history_.push_back(*from);
    return true;
}

bool MainWindow::goBack() {
    if (history_.empty())
        return false;
    const Place place = history_.back();
    history_.pop_back();
    if (place.tab != tab_) {
        frame0_->button(place.tab)->setChecked(true);
        chooseTab(place.tab);
        if (tab_ != place.tab)
            return false;
    }
    if (place.name.isEmpty())
        return true;
    return panels_[static_cast<std::size_t>(place.tab)]->openNamed(place.list, place.name);
}

} // namespace kestrune::ui
