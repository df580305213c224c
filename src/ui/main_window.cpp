#include "main_window.h"

#include "choice_box.h"
#include "equipment_kind.h"
#include "notifier.h"
#include "qt_text.h"
#include "record_form.h"
#include "record_load.h"
#include "record_save.h"
#include "tab_bar.h"
#include "user_messages.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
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

    // The template, entry and gem editors are still to come.
    otherPanel_ = new QLabel(QStringLiteral("此编辑器尚未提供"), this);
    otherPanel_->setObjectName("otherPanel");
    otherPanel_->setContentsMargins(10, 10, 10, 10);
    otherPanel_->setEnabled(false);
    otherPanel_->hide();
    grid->addWidget(otherPanel_, 1, 0, Qt::AlignTop | Qt::AlignLeft);

    setWindowTitle(QStringLiteral("KestruneEditor-1.0"));
    setFixedSize(kWidth, kHeight);
    ass();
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

void MainWindow::changetag(int value) {
    frame1_->hide();
    otherPanel_->hide();
    if (value == 0)
        equip();
    else
        otherPanel_->show();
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
    form_->apply(load.changes);
    if (load.stop)
        notifier_.notify(this, toQt(messages::kNoticeTitle),
                         toQt(messages::loadNotice(form_->kind(), mainFile, load)));
}

void MainWindow::rorw1() {
    const RecordSave save = saveRecord(form_->texts(), catalogue_);
    notifier_.notify(this, toQt(messages::kNoticeTitle), toQt(messages::saveNotice(save)));
}

} // namespace kestrune::ui
