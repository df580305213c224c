#include "record_panel.h"

#include "change_words.h"
#include "choice_box.h"
#include "edit_menu.h"
#include "editor_tabs.h"
#include "elided_label.h"
#include "file_name_rules.h"
#include "file_namers.h"
#include "form_rules.h"
#include "module_references.h"
#include "module_rename.h"
#include "name_models.h"
#include "notifier.h"
#include "panel_steps.h"
#include "panel_words.h"
#include "path_text.h"
#include "platform_file.h"
#include "problems_line.h"
#include "qt_text.h"
#include "record_form.h"
#include "selection_style.h"
#include "yaml_reader.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileSystemWatcher>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QUndoStack>
#include <QVBoxLayout>

#include <filesystem>
#include <utility>

namespace kestrune::ui {

RecordPanel::RecordPanel(const EditorTab& tab, const ContentCatalogue& catalogue, PanelLists& lists,
                         Notifier& notifier, QWidget* parent)
    : QFrame(parent), tab_(tab), catalogue_(catalogue), lists_(lists), notifier_(notifier),
      session_(kind()) {
    setObjectName(toQt(tab.panel));
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(tab.margins[0], tab.margins[1], tab.margins[2], tab.margins[3]);
    layout_->setSpacing(2);
    if (tab.kinds.size() > 1) {
        auto* row = new QHBoxLayout;
        auto* label = new QLabel(toQt(tab.categoryLabel), this);
        category_ = new QComboBox(this);
        category_->setObjectName(toQt(tab.categoryBox));
        showSelectionInHighlight(category_->view());
        QString accessible = label->text();
        accessible.chop(1); // the colon
        category_->setAccessibleName(accessible);
        for (const RecordKind* kind : tab.kinds)
            category_->addItem(toQt(kind->category));
        label->setBuddy(category_);
        row->setContentsMargins(6, 0, 0, 0);
        row->setSpacing(6); // as the forms set a label apart from its box
        row->addWidget(label);
        row->addWidget(category_);
        row->addStretch(1);
        layout_->addLayout(row);
        connect(category_, &QComboBox::activated, this, &RecordPanel::chooseKind);
    }
    changedBar_ = new QFrame(this);
    changedBar_->setObjectName(toQt(kind().name) + QStringLiteral("ChangedBar"));
    changedBar_->setFrameShape(QFrame::StyledPanel);
    auto* bar = new QHBoxLayout(changedBar_);
    bar->setContentsMargins(6, 2, 6, 2);
    changedText_ = new QLabel(changedBar_);
    bar->addWidget(changedText_, 1);
    auto* reloadButton = new QPushButton(toQt(messages::kReloadAction), changedBar_);
    reloadButton->setObjectName(toQt(kind().name) + QStringLiteral("Reload"));
    auto* keepButton = new QPushButton(toQt(messages::kKeepMineAction), changedBar_);
    keepButton->setObjectName(toQt(kind().name) + QStringLiteral("KeepMine"));
    bar->addWidget(reloadButton);
    bar->addWidget(keepButton);
    connect(reloadButton, &QPushButton::clicked, this, [this] {
        changedBar_->hide();
        reload();
    });
    connect(keepButton, &QPushButton::clicked, changedBar_, &QWidget::hide);
    changedBar_->hide();
    layout_->addWidget(changedBar_);
    shownFile_ = new QFileSystemWatcher(this);
    connect(shownFile_, &QFileSystemWatcher::fileChanged, this, &RecordPanel::shownFileChanged);
    // Who names the file and what the check finds in it: a row of its own
    // whether or not they have anything to say, so that the form stays put.
    auto* status = status_ = new QWidget(this);
    auto* statusRow = new QHBoxLayout(status);
    statusRow->setContentsMargins(6, 0, 6, 0);
    statusRow->setSpacing(12);
    // The row takes the width the form's columns give it, and no more.
    status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    folderLine_ = new ElidedLabel(status);
    folderLine_->setObjectName(toQt(kind().name) + QStringLiteral("FolderLine"));
    folderLine_->setStyleSheet(QStringLiteral("color: #a33;"));
    folderLine_->hide();
    statusRow->addWidget(folderLine_, 100); // all the room, while it shows
    usedBy_ = new QLabel(status);
    usedBy_->setObjectName(toQt(kind().name) + QStringLiteral("UsedBy"));
    usedBy_->hide();
    connect(usedBy_, &QLabel::linkActivated, this, &RecordPanel::showReferrers);
    problems_ = new ProblemsLine(status);
    problems_->setObjectName(toQt(kind().name) + QStringLiteral("Problems"));
    connect(problems_, &ProblemsLine::picked, this, &RecordPanel::showProblem);
    statusRow->addWidget(usedBy_);
    statusRow->addWidget(problems_);
    statusRow->addStretch(1);
    status->hide(); // until a form takes it
    layout_->addStretch(1);

    steps_ = new QUndoStack(this);
    connect(steps_, &QUndoStack::cleanChanged, this, &RecordPanel::modifiedChanged);
    connect(steps_, &QUndoStack::cleanChanged, this, &RecordPanel::markFileBox);
    // Where the focus is on no field (a button), the panel's own keys; in a
    // field, eventFilter() takes them before the field's own undo.
    auto* undo = new QShortcut(QKeySequence::Undo, this);
    undo->setContext(Qt::WidgetWithChildrenShortcut);
    connect(undo, &QShortcut::activated, steps_, &QUndoStack::undo);
    for (const QKeySequence& keys :
         {QKeySequence(QKeySequence::Redo), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
          QKeySequence(Qt::CTRL | Qt::Key_Y)}) {
        if (keys.isEmpty())
            continue;
        auto* redo = new QShortcut(keys, this);
        redo->setContext(Qt::WidgetWithChildrenShortcut);
        connect(redo, &QShortcut::activated, steps_, &QUndoStack::redo);
    }
    // Shift+Delete deletes the file shown, from the file box (see
    // eventFilter()) and from anywhere the key does not cut text.
    auto* remove = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Delete), this);
    remove->setContext(Qt::WidgetWithChildrenShortcut);
    connect(remove, &QShortcut::activated, this, &RecordPanel::deleteFile);
    // Typing in a field gathers into one step until the focus moves.
    connect(qApp, &QApplication::focusChanged, this, [this] { typingIn_.reset(); });
}

RecordPanel::~RecordPanel() {
    // The stack goes with the panel's children, and says so: no one hears it.
    steps_->disconnect(this);
}

namespace {

// The bytes a panel's steps keep of the files its saves and renames replaced.
constexpr std::size_t kKeptBytesLimit = std::size_t{64} << 20;

bool isUndoKey(const QKeyEvent& key) {
    return key.matches(QKeySequence::Undo);
}

bool isRedoKey(const QKeyEvent& key) {
    const QKeyCombination pressed = key.keyCombination();
    return key.matches(QKeySequence::Redo) ||
           pressed == QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_Z) ||
           pressed == QKeyCombination(Qt::CTRL, Qt::Key_Y);
}

} // namespace

bool RecordPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return QFrame::eventFilter(watched, event);
    const auto& key = *static_cast<QKeyEvent*>(event);
    // In the file box, whose text is the file's name, the key is the file's.
    if (key.key() == Qt::Key_Delete &&
        (key.modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier && form_ != nullptr &&
        kind().followsFile &&
        (watched == form_->fileBox() || watched == form_->fileBox()->lineEdit())) {
        event->accept();
        if (event->type() == QEvent::KeyPress)
            deleteFile();
        return true;
    }
    const bool undo = isUndoKey(key);
    if (!undo && !isRedoKey(key))
        return QFrame::eventFilter(watched, event);
    // The field claims the key, and its press comes here, not to the field.
    event->accept();
    if (event->type() == QEvent::KeyPress) {
        if (undo)
            steps_->undo();
        else
            steps_->redo();
    }
    return true;
}

void RecordPanel::keepStep(QUndoCommand* step) {
    steps_->push(step);
    // The newest steps keep their bytes; past the bound the oldest give theirs up.
    std::size_t kept = 0;
    for (int i = steps_->count() - 1; i >= 0; --i) {
        auto* bytes = dynamic_cast<const KeepsBytes*>(steps_->command(i));
        if (bytes == nullptr)
            continue;
        kept += bytes->keptBytes();
        if (kept > kKeptBytesLimit)
            const_cast<KeepsBytes*>(bytes)->forget();
    }
}

void RecordPanel::markFileBox() {
    if (form_ == nullptr)
        return;
    QLineEdit* line = form_->fileBox()->lineEdit();
    QFont font = line->font();
    font.setItalic(isModified());
    line->setFont(font);
}

bool RecordPanel::isModified() const {
    return !steps_->isClean();
}

void RecordPanel::syncStepTexts() {
    stepTexts_.assign(kind().fields.size(), QString());
    if (form_ == nullptr)
        return;
    for (std::size_t i = 0; i < kind().fields.size(); ++i)
        stepTexts_[i] = form_->fieldText(i);
}

void RecordPanel::recordEdit(std::size_t field) {
    if (!recording_ || field >= stepTexts_.size())
        return;
    QString after = form_->fieldText(field);
    if (after == stepTexts_[field])
        return;
    QString before = std::exchange(stepTexts_[field], after);
    typingIn_ = field;
    steps_->push(new EditStep(*this, field, std::move(before), std::move(after)));
    updateProblems();
}

void RecordPanel::showFieldText(std::size_t field, const QString& text) {
    const QScopedValueRollback<bool> quiet(recording_, false);
    form_->setFieldText(field, text);
    stepTexts_[field] = text;
    updateProblems();
    form_->shownFace(field)->setFocus();
    typingIn_.reset(); // after the focus moved: the next key starts a step
}

PanelState RecordPanel::state() const {
    return {session_, form_ != nullptr ? form_->snapshot() : std::vector<FieldShown>(), name_};
}

void RecordPanel::showState(const PanelState& state) {
    const QScopedValueRollback<bool> quiet(recording_, false);
    session_ = state.session;
    form_->clearMarks();
    form_->fill(state.shown);
    name_ = state.name;
    restoreName();
    syncStepTexts();
    typingIn_.reset();
    loadedFindings_ = loadedFindings(session_, catalogue_, PanelNames(lists_, kind(), catalogue_));
    updateProblems();
    if (kind().followsFile) {
        showFolderLine();
        watchShownFile();
    }
}

bool RecordPanel::agrees(const std::string& question) {
    return notifier_.ask(this, toQt(messages::kNoticeTitle), toQt(question),
                         Question::YesNoDefaultNo) == Answer::Yes;
}

void RecordPanel::fileChangedByStep(const std::filesystem::path& file) {
    if (references_ != nullptr)
        references_->fileSaved(kind().list, displayPath(file.stem()));
    showFolderLine();
}

void RecordPanel::renamedByStep(const RenamePlan& plan) {
    emit renamed(plan);
}

void RecordPanel::equip() {
    if (form_ == nullptr) {
        buildForm();
    } else if (kind().freshFormOnEachVisit) {
        // The form as it was can be had back.
        PanelState before = state();
        buildForm();
        steps_->push(
            new FormStep(*this, std::move(before), state(), toQt(messages::kFreshFormStep)));
        steps_->setClean();
    } else {
        // Files it names may have come or gone while another tab was shown.
        loadedFindings_ =
            loadedFindings(session_, catalogue_, PanelNames(lists_, kind(), catalogue_));
        updateProblems();
    }
    show();
}

void RecordPanel::buildForm() {
    status_->setParent(this); // it outlives the form
    delete form_;
    form_ = new RecordForm(kind(), lists_.choicesFor(kind()), this);
    form_->placeStatus(status_);
    layout_->insertWidget(layout_->indexOf(changedBar_) + 1, form_);
    connect(form_, &RecordForm::filePicked, this, &RecordPanel::reador1);
    connect(form_, &RecordForm::edited, this, &RecordPanel::recordEdit);
    connect(form_, &RecordForm::menuMade, this, [this](QMenu* menu, std::size_t field) {
        useStepsInMenu(*menu, *steps_);
        if (kind().fields[field].type != WidgetType::FileBox)
            return;
        menu->addSeparator();
        const bool shown = !session_.isNew() && !session_.fileName().empty();
        QAction* again = menu->addAction(toQt(messages::kReloadAction), this, &RecordPanel::reload);
        again->setShortcut(QKeySequence(Qt::Key_F5));
        again->setEnabled(shown);
        QAction* copy = menu->addAction(toQt(messages::kSaveAsAction), this, &RecordPanel::saveAs);
        copy->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
        if (!kind().followsFile)
            return; // its lists are read once: a file deleted would stay listed
        // The file's 删除… takes the place of the text field's own, which
        // would stand beside it under the same word.
        const QString ownDelete = QCoreApplication::translate("QLineEdit", "Delete");
        for (QAction* action : menu->actions())
            if (action->text() == ownDelete)
                menu->removeAction(action);
        QAction* remove =
            menu->addAction(toQt(messages::kDeleteAction), this, &RecordPanel::deleteFile);
        remove->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Delete));
        remove->setEnabled(shown);
    });
    form_->filterKeysWith(this);
    connect(form_, &RecordForm::writeRequested, this, &RecordPanel::rorw1);
    connect(form_, &RecordForm::openRequested, this,
            [this](std::size_t field, const QString& name) {
                emit openFile(kind().fields[field].choices.list, name);
            });
    session_ = RecordSession(kind());
    name_.clear();
    syncStepTexts();
    loadedFindings_.clear();
    updateProblems();
    if (!kind().followsFile)
        return; // a new, empty form
    ChoiceBox* box = form_->fileBox();
    box->lineEdit()->setPlaceholderText(toQt(messages::kNewFilePrompt));
    connect(box->lineEdit(), &QLineEdit::textEdited, this, &RecordPanel::rememberName);
    // A fresh form is a new file, as 新建文件 makes one: a name typed and
    // saved writes the kind's defaults, not an empty record.
    showNewFile();
    if (const QAbstractItemModel* files = box->model(); files != nullptr && kind().listGrows) {
        // The list follows the folder on disk.
        connect(files, &QAbstractItemModel::rowsRemoved, form_, [this] { showFolderLine(); });
        connect(files, &QAbstractItemModel::rowsInserted, form_, [this] { showFolderLine(); });
        connect(files, &QAbstractItemModel::modelReset, form_, [this] { showFolderLine(); });
    }
    showFolderLine(); // and used-by: a fresh form shows no file
    syncStepTexts();
}

void RecordPanel::showNewFile() {
    const std::string_view head = contentFolder(kind().list).fileBoxHead;
    if (const SessionLoad fresh = openRecord(kind(), head, lists_.files(kind()), catalogue_);
        !head.empty() && fresh.applies && fresh.session.isNew()) {
        showSession(fresh);
        return;
    }
    session_ = RecordSession(kind());
    form_->fill(session_.shown());
}

void RecordPanel::showFolderLine(bool folderSeen) {
    std::error_code error;
    const std::filesystem::path& folder = catalogue_.folder(kind().list);
    std::string line;
    if (!folderSeen && !std::filesystem::is_directory(folder, error))
        line = messages::missingFolderLine(folder);
    else if (!session_.isNew() && !session_.fileName().empty() &&
             !lists_.files(kind()).contains(session_.fileName()))
        line = messages::removedFileLine(session_.fileName());
    // In the row beside the write button: a long path is cut in its middle.
    // While it shows, who names the file is not what matters, and gives it room.
    folderLine_->setFullText(toQt(line));
    folderLine_->setVisible(!line.empty());
    updateUsedBy();
}

void RecordPanel::chooseKind(int index) {
    if (index < 0 || static_cast<std::size_t>(index) == current_)
        return;
    if (!settleUnsavedChanges()) {
        category_->setCurrentIndex(static_cast<int>(current_));
        return;
    }
    switchKind(static_cast<std::size_t>(index));
}

void RecordPanel::switchKind(std::size_t index) {
    current_ = index;
    steps_->clear(); // its steps were of the other kind's form
    buildForm();
}

void RecordPanel::notify(const std::string& text) {
    notifier_.notify(this, toQt(messages::kNoticeTitle), toQt(text));
}

void RecordPanel::rememberName(const QString& name) {
    name_ = name;
}

void RecordPanel::restoreName() {
    if (kind().followsFile)
        form_->fileBox()->setEditText(name_);
}

bool RecordPanel::hasUnsavedChanges() const {
    return form_ != nullptr && kind().asks && session_.hasChanges(form_->texts());
}

bool RecordPanel::settleUnsavedChanges(bool discardStep) {
    if (!hasUnsavedChanges())
        return true;
    switch (notifier_.ask(this, toQt(messages::kNoticeTitle),
                          toQt(messages::unsavedChangesQuestion(fromQt(name_))),
                          Question::SaveDiscardCancel)) {
    case Answer::Save:
        return rorw1();
    case Answer::Discard: {
        // As loaded, and clean again, the steps and problems with it.
        PanelState before = state();
        showState({session_, session_.shown(), name_});
        if (discardStep && recording_) {
            steps_->push(
                new FormStep(*this, std::move(before), state(), toQt(messages::kDiscardStep)));
            steps_->setClean();
        }
        return true;
    }
    default:
        return false;
    }
}

void RecordPanel::reador1() {
    const std::string picked = fromQt(form_->fileBox()->currentText());
    PanelState before = state(); // with its unsaved edits, whatever the question does
    if (hasUnsavedChanges()) {
        restoreName();                    // a save now goes where the form came from
        if (!settleUnsavedChanges(false)) // the load's step brings the edits back
            return;
    }
    const SessionLoad load = openRecord(kind(), picked, lists_.files(kind()), catalogue_);
    if (!load.applies) {
        restoreName();
        return;
    }
    showSession(load);
    syncStepTexts();
    if (recording_) {
        const QString text = toQt(session_.isNew() ? std::string(messages::kNewFileStep)
                                                   : messages::openStepText(picked));
        steps_->push(new FormStep(*this, std::move(before), state(), text));
        steps_->setClean();
    }
    if (const std::string notice = messages::loadNotice(kind(), picked, load); !notice.empty())
        notify(notice);
}

void RecordPanel::showSession(const SessionLoad& load) {
    const QScopedValueRollback<bool> quiet(recording_, false);
    session_ = load.session;
    form_->clearMarks();
    form_->fill(session_.shown());
    form_->markNotFromFile(load.unreached);
    loadedFindings_ = loadedFindings(session_, catalogue_, PanelNames(lists_, kind(), catalogue_));
    updateProblems();
    if (!kind().followsFile)
        return; // the file box keeps what was picked
    std::vector<bool> present;
    for (const RecordSession::Field& field : session_.fields())
        present.push_back(field.value.has_value());
    form_->showKeys(session_.loadFailed() ? nullptr : &present);
    name_ = session_.isNew() ? QString() : toQt(session_.fileName());
    restoreName();
    showFolderLine(!session_.isNew() && !session_.loadFailed());
    watchShownFile();
}

void RecordPanel::watchShownFile() {
    if (const QStringList watched = shownFile_->files(); !watched.isEmpty())
        shownFile_->removePaths(watched);
    changedBar_->hide();
    if (!kind().followsFile || session_.isNew() || session_.fileName().empty() ||
        session_.loadFailed())
        return;
    shownFile_->addPath(qtPath(catalogue_.fileOf(kind().list, session_.fileName())));
}

void RecordPanel::shownFileChanged() {
    const std::filesystem::path file = catalogue_.fileOf(kind().list, session_.fileName());
    // A file replaced in one step is a new file: watched again.
    if (shownFile_->files().isEmpty())
        shownFile_->addPath(qtPath(file));
    const auto now = platform::readFile(file, yaml::ReadLimits{}.maxBytes);
    const std::string* loaded = session_.loadedText();
    const bool changed = now && loaded != nullptr && now.value() != *loaded;
    if (changed)
        changedText_->setText(toQt(messages::changedOnDiskLine(session_.fileName())));
    changedBar_->setVisible(changed);
    showFolderLine();
}

bool RecordPanel::rorw1() {
    const auto plan = planSave(session_, form_->texts(), lists_.files(kind()), catalogue_);
    if (!plan) {
        notify(messages::refusalNotice(kind(), plan.error()));
        return false;
    }
    const SaveQuestions& questions = plan->questions;
    const auto agreed = [&](const std::string& text, Question question) {
        return notifier_.ask(this, toQt(messages::kNoticeTitle), toQt(text), question) ==
               Answer::Yes;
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
    if (questions.rewriteWhole &&
        !agreed(messages::rewriteWholeQuestion(plan->fileName, *questions.rewriteWhole),
                Question::YesNoDefaultNo))
        return false;

    // What the save replaces, for its undo; nothing for a file it creates. A
    // file there that cannot be read makes a save that cannot be undone.
    std::optional<std::string> replaced;
    bool undoable = true;
    std::error_code absent;
    const bool asked = questions.createFolder || questions.overwriteUnread ||
                       questions.overwriteChanged || questions.rewriteWhole;
    if (plan->unchangedSinceLoad && !asked) {
        replaced = *session_.loadedText(); // on disk a moment ago, and no question since
    } else if (std::filesystem::exists(std::filesystem::symlink_status(plan->file, absent))) {
        auto now = platform::readFile(plan->file, yaml::ReadLimits{}.maxBytes);
        undoable = now.ok();
        if (now)
            replaced = std::move(now).value();
    }
    const SessionSave saved = commitSave(plan.value());
    notify(messages::saveNotice(saved));
    if (saved.result == SessionSave::Result::WriteFailed)
        return false;
    lists_.saved(kind(), plan->fileName);
    if (references_ != nullptr)
        references_->fileSaved(kind().list, plan->fileName);
    if (kind().followsFile) {
        // The form shows what is now on disk, as a load of it would, and
        // later questions start from there.
        showSession(openSaved(kind(), plan.value(), catalogue_));
        syncStepTexts();
    }
    // A file that could not be read before it was replaced cannot be put back.
    if (undoable && replaced != plan->bytes && recording_)
        keepStep(new SaveStep(*this, SavedBytes{plan->file, std::move(replaced), plan->bytes},
                              toQt(messages::saveStepText(plan->fileName))));
    steps_->setClean();
    return true;
}

QString RecordPanel::fileName() const {
    if (form_ == nullptr || session_.isNew())
        return {};
    return toQt(session_.fileName());
}

bool RecordPanel::openNamed(ListId list, const QString& name) {
    std::size_t index = 0;
    while (index < tab_.kinds.size() && tab_.kinds[index]->list != list)
        ++index;
    if (index == tab_.kinds.size() || form_ == nullptr)
        return false;
    if (index != current_) {
        if (!settleUnsavedChanges())
            return false;
        switchKind(index);
        if (category_ != nullptr)
            category_->setCurrentIndex(static_cast<int>(index));
    }
    ChoiceBox* box = form_->fileBox();
    const int row = box->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (row < 0) {
        notify(messages::openNotListed(list, fromQt(name)));
        return false;
    }
    box->setCurrentIndex(row);
    reador1();
    return fromQt(box->currentText()) == fromQt(name);
}

void RecordPanel::setReferences(ModuleReferences* references) {
    references_ = references;
    connect(references, &ModuleReferences::ready, this, &RecordPanel::updateUsedBy);
    connect(references, &ModuleReferences::changed, this, &RecordPanel::updateUsedBy);
}

void RecordPanel::updateUsedBy() {
    const bool shown = references_ != nullptr && references_->isReady() && form_ != nullptr &&
                       kind().showsUsedBy && isNamedList(kind().list) && !session_.isNew() &&
                       !session_.fileName().empty() && !session_.loadFailed() &&
                       folderLine_->fullText().isEmpty();
    usedBy_->setVisible(shown);
    if (!shown)
        return;
    const std::size_t files = references_->countOf(kind().list, session_.fileName());
    const QString line = toQt(messages::usedByLine(files));
    usedBy_->setText(files == 0 ? line : QStringLiteral("<a href=\"#\">%1</a>").arg(line));
}

void RecordPanel::updateProblems() {
    if (form_ == nullptr) {
        problems_->showFindings({});
        return;
    }
    const FormTexts texts = form_->texts();
    // A form that no file was loaded into holds nothing or the kind's
    // defaults: only what the user typed can be wrong in it.
    std::vector<Finding> found;
    if (session_.loadedText() != nullptr || session_.hasChanges(texts))
        found =
            formFindings(session_, texts, loadedFindings_, PanelNames(lists_, kind(), catalogue_));
    std::vector<QStringList> byField(kind().fields.size());
    for (const Finding& finding : found)
        if (const auto field = fieldOf(kind(), finding))
            byField[*field].push_back(ProblemsLine::itemOf(finding));
    form_->showProblems(byField);
    problems_->showFindings(std::move(found));
}

void RecordPanel::showProblem(std::size_t index) {
    const std::vector<Finding>& found = problems_->findings();
    if (index >= found.size() || form_ == nullptr)
        return;
    if (const auto field = fieldOf(kind(), found[index]))
        form_->shownFace(*field)->setFocus(Qt::OtherFocusReason);
}

void RecordPanel::showReferrers() {
    if (references_ == nullptr)
        return;
    const std::vector<Referrer> referrers =
        references_->referrersOf(kind().list, session_.fileName());
    QMenu menu(this);
    for (std::size_t i = 0; i < referrers.size();) {
        std::string keys;
        std::size_t next = i;
        for (; next < referrers.size() && referrers[next].list == referrers[i].list &&
               referrers[next].name == referrers[i].name;
             ++next)
            keys.append(keys.empty() ? "" : "、").append(referrers[next].key);
        const ListId list = referrers[i].list;
        const QString name = toQt(referrers[i].name);
        QAction* item = menu.addAction(toQt(messages::referrerItem(list, referrers[i].name, keys)));
        item->setEnabled(kindOf(list) != nullptr);
        connect(item, &QAction::triggered, this, [this, list, name] { emit openFile(list, name); });
        i = next;
    }
    menu.exec(usedBy_->mapToGlobal(QPoint(0, usedBy_->height())));
}

bool RecordPanel::reload() {
    if (form_ == nullptr || session_.isNew() || session_.fileName().empty())
        return false;
    const std::string name = session_.fileName();
    PanelState before = state();
    const SessionLoad load = openRecord(kind(), name, lists_.files(kind()), catalogue_);
    if (!load.applies)
        return false;
    showSession(load);
    syncStepTexts();
    steps_->push(
        new FormStep(*this, std::move(before), state(), toQt(messages::reloadStepText(name))));
    steps_->setClean();
    if (const std::string notice = messages::loadNotice(kind(), name, load); !notice.empty())
        notify(notice);
    return true;
}

bool RecordPanel::saveAs() {
    if (form_ == nullptr)
        return false;
    const std::string from = session_.isNew() ? std::string() : session_.fileName();
    const auto typed = notifier_.askText(this, toQt(messages::kNoticeTitle),
                                         toQt(messages::saveAsPrompt(from)), toQt(from));
    if (!typed)
        return false;
    const std::string to = fromQt(*typed);
    if (const auto problem = checkFileName(to)) {
        SaveRefusal refusal{SaveRefusal::Reason::BadName, kind().fileBox()};
        refusal.nameProblem = problem;
        notify(messages::refusalNotice(kind(), refusal));
        return false;
    }
    // Never over a file, whether the lists know it yet or not.
    std::optional<std::string> taken = lists_.files(kind()).sameNameIgnoringCase(to);
    if (!taken)
        taken = sameNameIgnoringCase(catalogue_.folder(kind().list), to);
    if (taken) {
        notify(messages::saveAsTaken(*taken));
        return false;
    }
    const QString previous = name_;
    name_ = toQt(to);
    restoreName();
    if (rorw1())
        return true;
    name_ = previous;
    restoreName();
    return false;
}

bool RecordPanel::deleteFile() {
    if (form_ == nullptr || !kind().followsFile || session_.isNew() || session_.fileName().empty())
        return false;
    const std::string name = session_.fileName();
    const std::filesystem::path file = catalogue_.fileOf(kind().list, name);
    const FileNamers namers = namersOf(catalogue_.contentRoot, kind().list, name);
    if (!agrees(messages::deleteQuestion(kind().list, name, namers, hasUnsavedChanges())))
        return false;
    // What the undo writes back.
    auto bytes = platform::readFile(file, yaml::ReadLimits{}.maxBytes);
    PanelState before = state();
    if (!trash(file))
        return false;
    {
        const QScopedValueRollback<bool> quiet(recording_, false);
        showNewFile();
        syncStepTexts();
    }
    if (bytes)
        keepStep(new DeleteStep(*this, file, std::move(bytes).value(), std::move(before), state(),
                                toQt(messages::deleteStepText(name))));
    steps_->setClean();
    return true;
}

bool RecordPanel::trash(const std::filesystem::path& file) {
    QFile moved(qtPath(file));
    if (!moved.moveToTrash()) {
        notify(messages::deleteFailed(displayPath(file.stem()), fromQt(moved.errorString())));
        return false;
    }
    const std::string name = displayPath(file.stem());
    lists_.removed(kind(), name);
    if (references_ != nullptr)
        references_->fileSaved(kind().list, name);
    showFolderLine();
    return true;
}

void RecordPanel::fileBackByStep(const std::filesystem::path& file) {
    const std::string name = displayPath(file.stem());
    lists_.saved(kind(), name);
    if (references_ != nullptr)
        references_->fileSaved(kind().list, name);
}

bool RecordPanel::rename() {
    if (form_ == nullptr || !kind().renamable || session_.isNew() || session_.fileName().empty() ||
        session_.loadFailed())
        return false;
    if (!settleUnsavedChanges())
        return false;
    const std::string from = session_.fileName();
    const auto typed = notifier_.askText(this, toQt(messages::kNoticeTitle),
                                         toQt(messages::renamePrompt(from)), toQt(from));
    if (!typed || fromQt(*typed) == from)
        return false;
    const std::string to = fromQt(*typed);
    // Planned from the module as it is on disk now, not from the lists shown.
    const auto plan = planRename(catalogue_.contentRoot, kind().list, from, to);
    if (!plan) {
        notify(messages::renameNotice(kind().list, from, to, plan.error()));
        return false;
    }
    if (notifier_.ask(this, toQt(messages::kNoticeTitle),
                      toQt(messages::renameQuestion(plan.value())),
                      Question::YesNoDefaultNo) != Answer::Yes)
        return false;
    if (const auto done = commitRename(plan.value()); !done) {
        notify("未能重命名\n" + messages::changeFailure(done.error()));
        return false;
    }
    // The lists, who names whom and this panel know of it before the
    // notice shows.
    PanelState before = state();
    emit renamed(plan.value());
    {
        const QScopedValueRollback<bool> quiet(recording_, false);
        openNamed(kind().list, toQt(to));
    }
    syncStepTexts();
    keepStep(new RenameStep(*this, plan.value(), std::move(before), state(),
                            toQt(messages::renameStepText(from, to))));
    steps_->setClean();
    notify(messages::renameDone(plan.value()));
    return true;
}

} // namespace kestrune::ui
