#include "record_panel.h"

#include "choice_box.h"
#include "name_models.h"
#include "notifier.h"
#include "qt_text.h"
#include "record_form.h"
#include "user_messages.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <filesystem>

namespace kestrune::ui {

namespace {

const QString kNewFilePrompt = QStringLiteral("输入新文件的名称");

} // namespace

RecordPanel::RecordPanel(std::vector<const RecordKind*> kinds, const ContentCatalogue& catalogue,
                         PanelModels& models, Notifier& notifier, QWidget* parent)
    : QWidget(parent), kinds_(std::move(kinds)), catalogue_(catalogue), models_(models),
      notifier_(notifier), session_(*kinds_.front()) {
    setObjectName(toQt(kinds_.front()->name) + QStringLiteral("Panel"));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(4, 6, 4, 0);
    layout_->setSpacing(2);
    if (kinds_.size() > 1) {
        auto* row = new QHBoxLayout;
        auto* label = new QLabel(QStringLiteral("词条类别:"), this);
        category_ = new QComboBox(this);
        category_->setObjectName(QStringLiteral("entryCategory"));
        category_->setAccessibleName(QStringLiteral("词条类别"));
        for (const RecordKind* kind : kinds_)
            category_->addItem(toQt(kind->category));
        label->setBuddy(category_);
        row->setContentsMargins(6, 0, 0, 0);
        row->addWidget(label);
        row->addWidget(category_);
        row->addStretch(1);
        layout_->addLayout(row);
        connect(category_, &QComboBox::activated, this, &RecordPanel::chooseKind);
    }
    folderLine_ = new QLabel(this);
    folderLine_->setObjectName(toQt(kinds_.front()->name) + QStringLiteral("FolderLine"));
    folderLine_->setStyleSheet(QStringLiteral("color: #a33;"));
    folderLine_->setWordWrap(true);
    buildForm();
    layout_->addWidget(folderLine_);
    layout_->addStretch(1);
}

void RecordPanel::buildForm() {
    delete form_;
    form_ = new RecordForm(kind(), models_, this);
    layout_->insertWidget(category_ != nullptr ? 1 : 0, form_);
    connect(form_, &RecordForm::filePicked, this, &RecordPanel::pick);
    connect(form_, &RecordForm::writeRequested, this, &RecordPanel::save);
    ChoiceBox* box = form_->fileBox();
    box->lineEdit()->setPlaceholderText(kNewFilePrompt);
    connect(box->lineEdit(), &QLineEdit::textEdited, this, &RecordPanel::rememberName);
    session_ = RecordSession(kind());
    form_->show(session_.shown());
    name_.clear();

    std::error_code error;
    const std::filesystem::path& folder = catalogue_.folder(kind().list);
    const bool missing = !std::filesystem::is_directory(folder, error);
    folderLine_->setText(missing ? toQt(messages::missingFolderLine(folder)) : QString());
    folderLine_->setVisible(missing);
}

void RecordPanel::chooseKind(int index) {
    if (index < 0 || static_cast<std::size_t>(index) == current_)
        return;
    if (!settleUnsavedChanges()) {
        category_->setCurrentIndex(static_cast<int>(current_));
        return;
    }
    current_ = static_cast<std::size_t>(index);
    buildForm();
}

QString RecordPanel::title() const {
    return toQt(messages::kNoticeTitle);
}

void RecordPanel::rememberName(const QString& name) {
    name_ = name;
}

void RecordPanel::restoreName() {
    form_->fileBox()->setEditText(name_);
}

bool RecordPanel::hasUnsavedChanges() const {
    return session_.hasChanges(form_->texts());
}

bool RecordPanel::settleUnsavedChanges() {
    if (!hasUnsavedChanges())
        return true;
    switch (notifier_.ask(this, title(), toQt(messages::unsavedChangesQuestion(fromQt(name_))),
                          Question::SaveDiscardCancel)) {
    case Answer::Save:
        return save();
    case Answer::Discard:
        form_->show(session_.shown());
        return true;
    default:
        return false;
    }
}

void RecordPanel::pick() {
    const QString picked = form_->fileBox()->currentText();
    if (hasUnsavedChanges()) {
        restoreName(); // a save now goes where the form came from
        if (!settleUnsavedChanges())
            return;
    }
    const SessionLoad load =
        openRecord(kind(), fromQt(picked), models_.list(kind().list).names(), catalogue_);
    if (!load.applies) {
        restoreName();
        return;
    }
    showSession(load);
    if (load.failure || load.rootNotMapping || !load.duplicateKeys.empty())
        notifier_.notify(this, title(), toQt(messages::sessionLoadNotice(fromQt(picked), load)));
}

void RecordPanel::showSession(const SessionLoad& load) {
    session_ = load.session;
    form_->show(session_.shown());
    name_ = session_.isNew() ? QString() : toQt(session_.fileName());
    restoreName();
}

bool RecordPanel::save() {
    GrowingListModel& list = models_.list(kind().list);
    const auto plan = planSave(session_, form_->texts(), list.names(), catalogue_);
    if (!plan) {
        notifier_.notify(this, title(), toQt(messages::refusalNotice(kind(), plan.error())));
        return false;
    }
    const SaveQuestions& questions = plan->questions;
    const auto agreed = [&](const std::string& text, Question question) {
        return notifier_.ask(this, title(), toQt(text), question) == Answer::Yes;
    };
    if (questions.createFolder &&
        !agreed(messages::createFolderQuestion(plan->folder), Question::YesNo))
        return false;
    if (questions.overwriteUnread &&
        !agreed(messages::overwriteUnreadQuestion(plan->fileName), Question::YesNoDefaultNo))
        return false;
    if (questions.overwriteChanged &&
        !agreed(messages::overwriteChangedQuestion(plan->fileName), Question::YesNoDefaultNo))
        return false;

    const SessionSave saved = commitSave(plan.value());
    notifier_.notify(this, title(), toQt(messages::sessionSaveNotice(saved)));
    if (saved.result == SessionSave::Result::WriteFailed)
        return false;
    list.add(plan->fileName);
    // The form shows what is now on disk, as a load of it would.
    showSession(openRecordText(kind(), plan->fileName, plan->bytes));
    folderLine_->setVisible(false);
    return true;
}

} // namespace kestrune::ui
