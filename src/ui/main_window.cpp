#include "main_window.h"

#include "choice_box.h"
#include "entry_kind.h"
#include "equipment_kind.h"
#include "gem_kind.h"
#include "notifier.h"
#include "qt_text.h"
#include "quick_open.h"
#include "record_form.h"
#include "record_load.h"
#include "record_panel.h"
#include "record_save.h"
#include "tab_bar.h"
#include "template_kind.h"
#include "user_messages.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace kestrune::ui {

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 460;

} // namespace

MainWindow::MainWindow(const ContentCatalogue& catalogue, Notifier& notifier, QWidget* parent)
    : QWidget(parent), catalogue_(catalogue), notifier_(notifier), names_(catalogue, this) {
    setObjectName("main");
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(1, 1);

    frame1_ = new QFrame(this);
    frame1_->setObjectName("frame1");
    auto* panel = new QVBoxLayout(frame1_);
    panel->setContentsMargins(0, 0, 0, 0);
    frame1_->hide();
    grid->addWidget(frame1_, 1, 0, Qt::AlignTop | Qt::AlignLeft);

    setWindowTitle(QStringLiteral("KestruneEditor-1.0"));
    setFixedSize(kWidth, kHeight);
    ass();

    // Additions to the keyboard: the form's own focus order is untouched.
    auto* open = new QShortcut(QKeySequence(QStringLiteral("Ctrl+P")), this);
    connect(open, &QShortcut::activated, this, &MainWindow::quickOpen);
    auto* write = new QShortcut(QKeySequence::Save, this);
    connect(write, &QShortcut::activated, this, &MainWindow::pressWrite);
}

RecordForm* MainWindow::currentForm() const {
    if (tab_ == 0)
        return form_;
    const RecordPanel* shown = currentPanel();
    return shown != nullptr ? shown->form() : nullptr;
}

void MainWindow::quickOpen() {
    RecordForm* form = currentForm();
    if (form == nullptr)
        return;
    const auto* names = dynamic_cast<const NameSource*>(form->fileBox()->model());
    if (names == nullptr)
        return;
    delete quickOpen_;
    quickOpen_ = new QuickOpen(*names, this);
    connect(quickOpen_, &QuickOpen::picked, this, &MainWindow::pickFromQuickOpen);
    quickOpen_->popUp(form->fileBox());
}

void MainWindow::pickFromQuickOpen(int row) {
    RecordForm* form = currentForm();
    if (form == nullptr)
        return;
    form->fileBox()->setCurrentIndex(row);
    if (tab_ == 0)
        reador1();
    else
        currentPanel()->pick();
}

void MainWindow::pressWrite() {
    if (tab_ == 0 && form_ != nullptr)
        rorw1();
    else if (RecordPanel* shown = currentPanel())
        shown->save();
}

void MainWindow::ass() {
    frame0_ = new TabBar(this);
    static_cast<QGridLayout*>(layout())->addWidget(frame0_, 0, 0, Qt::AlignTop | Qt::AlignLeft);
    connect(frame0_, &TabBar::chosen, this, &MainWindow::changetag);
}

void MainWindow::reportCatalogueProblems() {
    const std::string text = messages::startupNotice(catalogue_.problems);
    if (!text.empty())
        notifier_.notify(this, toQt(messages::kNoticeTitle), toQt(text));
}

RecordPanel* MainWindow::panel(int value) const {
    return value > 0 && value < static_cast<int>(panels_.size()) ? panels_[value] : nullptr;
}

RecordPanel* MainWindow::currentPanel() const {
    return panel(tab_);
}

RecordPanel* MainWindow::makePanel(int value) {
    if (panels_[value] != nullptr)
        return panels_[value];
    if (panelModels_ == nullptr)
        panelModels_ = new PanelModels(catalogue_, this);
    std::vector<const RecordKind*> kinds;
    if (value == 1)
        kinds = {&templateKind()};
    else if (value == 2)
        kinds = {&basicEntryKind(), &randomEntryKind()};
    else
        kinds = {&gemKind()};
    auto* made = new RecordPanel(std::move(kinds), catalogue_, *panelModels_, notifier_, this);
    made->hide();
    static_cast<QGridLayout*>(layout())->addWidget(made, 1, 0, Qt::AlignTop | Qt::AlignLeft);
    panels_[value] = made;
    return made;
}

void MainWindow::changetag(int value) {
    if (RecordPanel* leaving = currentPanel()) {
        if (value == tab_)
            return; // the editor stays as it is
        if (!leaving->settleUnsavedChanges()) {
            frame0_->button(tab_)->setChecked(true);
            return;
        }
        leaving->hide();
    }
    frame1_->hide();
    tab_ = value;
    if (value == 0)
        equip();
    else
        makePanel(value)->show();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (RecordPanel* open = currentPanel(); open != nullptr && !open->settleUnsavedChanges()) {
        event->ignore();
        return;
    }
    event->accept();
}

void MainWindow::equip() {
    delete form_;
    form_ = new RecordForm(equipmentKind(), names_, frame1_);
    frame1_->layout()->addWidget(form_);
    connect(form_, &RecordForm::filePicked, this, &MainWindow::reador1);
    connect(form_, &RecordForm::writeRequested, this, &MainWindow::rorw1);
    frame1_->show();
}

void MainWindow::reador1() {
    const std::string mainFile = fromQt(form_->fileBox()->currentText());
    const RecordLoad load = loadRecord(form_->kind(), mainFile, catalogue_);
    if (!load.applies)
        return;
    form_->clearMarks();
    form_->apply(load.changes);
    form_->markNotFromFile(unreachedFields(form_->kind(), load));
    if (load.stop)
        notifier_.notify(this, toQt(messages::kNoticeTitle),
                         toQt(messages::loadNotice(form_->kind(), mainFile, load)));
}

void MainWindow::rorw1() {
    const RecordSave save = saveRecord(form_->texts(), catalogue_);
    notifier_.notify(this, toQt(messages::kNoticeTitle), toQt(messages::saveNotice(save)));
}

} // namespace kestrune::ui
