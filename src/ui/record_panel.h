#pragma once

#include "content_catalogue.h"
#include "editor_tabs.h"
#include "module_check.h"
#include "module_rename.h"
#include "record_kind.h"
#include "record_session.h"

#include <QFrame>
#include <QString>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <vector>

class QComboBox;
class QFileSystemWatcher;
class QLabel;
class QUndoCommand;
class QUndoStack;
class QVBoxLayout;

namespace kestrune::ui {

class ElidedLabel;
class ModuleReferences;
class Notifier;
class PanelLists;
class ProblemsLine;
class RecordForm;
struct PanelState;

// The panel under a tab: the form of the kind it edits, what it loaded, and
// what its kind's table says a load and a save do (for the equipment, the
// panel `frame1` with `equip`, `reador1` and `rorw1`).
//
// A kind that asks (templates, entries, gems) owes the user's files care:
// unsaved changes are not thrown away without a question, a file is not
// overwritten unasked when it changed on disk or was not loaded here, and a
// failed load leaves nothing stale in the form. A kind that never asks
// (equipment) gets a fresh form each time its tab is chosen.
//
// With more than one kind (the fixed and the random entries, which share a
// form), a box at the top chooses the kind.
class RecordPanel : public QFrame {
    Q_OBJECT
public:
    RecordPanel(const EditorTab& tab, const ContentCatalogue& catalogue, PanelLists& lists,
                Notifier& notifier, QWidget* parent = nullptr);
    ~RecordPanel() override;

    const RecordKind& kind() const { return *tab_.kinds[current_]; }
    // The form, once the panel has been opened.
    RecordForm* form() const { return form_; }

public slots:
    // Its tab was chosen: builds the form the first time, or every time for
    // a kind that builds a fresh one on each visit, and shows the panel.
    void equip();
    // Picking a name from the file box.
    void reador1();
    // The write button: true when the file was written.
    bool rorw1();

public:
    bool hasUnsavedChanges() const;
    // Before the panel's content goes (another file, another tab, closing):
    // asks whether to save unsaved changes. True when the caller may go on:
    // nothing was unsaved, it was saved, or the user chose to discard it.
    // A discard shows the form as loaded, a step that brings the edits back,
    // unless the caller's own step does (`discardStep` false).
    bool settleUnsavedChanges(bool discardStep = true);

    // Opens `name` of `list`, one of the lists this panel edits, as picking
    // it from the file box does. False when it is not listed or the user
    // kept unsaved changes.
    bool openNamed(ListId list, const QString& name);
    // The file shown now, "" for none or a new one.
    QString fileName() const;
    // F2: renames the loaded file and rewrites every file that names it.
    bool rename();
    // F5: reads the loaded file again from disk, as a step that can be undone.
    bool reload();
    // Ctrl+Shift+S: the form saved through the panel's save under a new
    // name (never one that exists, case ignored), which is then shown; the
    // file it came from stays as it is.
    bool saveAs();
    // Shift+Delete: after a question that names every file that names it
    // (read from disk now), the file shown goes to the system's recycle bin,
    // never removed outright; the lists follow, and the form is a new file.
    bool deleteFile();

    // Where the panel learns who names its files.
    void setReferences(ModuleReferences* references);

    // The panel's undo stack: every edit, load, save and rename made here.
    QUndoStack* steps() const { return steps_; }
    // Whether the form differs from what was last loaded or saved, as the
    // undo stack knows it.
    bool isModified() const;

    // For the steps of the undo stack.
    bool isTypingIn(std::size_t field) const { return typingIn_ == field; }
    void showFieldText(std::size_t field, const QString& text);
    PanelState state() const;
    void showState(const PanelState& state);
    bool agrees(const std::string& question);
    void tell(const std::string& text) { notify(text); }
    void fileChangedByStep(const std::filesystem::path& file);
    void renamedByStep(const RenamePlan& plan);
    // Moves a file of the panel's folder to the recycle bin, and the lists
    // follow; says why where it cannot.
    bool trash(const std::filesystem::path& file);
    void fileBackByStep(const std::filesystem::path& file);

signals:
    // The user asked to open the file a box names.
    void openFile(ListId list, const QString& name);
    // The panel renamed a file and changed every file that named it.
    void renamed(const kestrune::RenamePlan& plan);
    // The form came to differ from what was loaded or saved, or back.
    void modifiedChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildForm();
    // The head entry's new file, as picking 新建文件 makes it (not a step).
    void showNewFile();
    // Pushes a save or a rename, and holds the bytes all such steps keep to
    // a bound: past it the oldest can no longer be undone.
    void keepStep(QUndoCommand* step);
    // An edit of row `field` by the user becomes a step.
    void recordEdit(std::size_t field);
    // Every row's text as the steps know it, after the panel set them all.
    void syncStepTexts();
    void chooseKind(int index);
    // Shows the form of the tab's kind `index`; the steps were of the other's.
    void switchKind(std::size_t index);
    void showSession(const SessionLoad& load);
    // The line beside the write button: the kind's folder missing, or the
    // loaded file removed on disk since.
    // `folderSeen`: a file was just read from the folder, so it is there.
    void showFolderLine(bool folderSeen = false);
    void rememberName(const QString& name);
    void restoreName();
    void notify(const std::string& text);
    void updateUsedBy();
    // The check's findings for the file shown, as the form stands now.
    void updateProblems();
    void showProblem(std::size_t index);
    // The file box's text in italics while the form holds changes.
    void markFileBox();
    // Watches the file shown, to say when it changes on disk.
    void watchShownFile();
    void shownFileChanged();
    void showReferrers();

    const EditorTab& tab_;
    std::size_t current_ = 0;
    const ContentCatalogue& catalogue_;
    PanelLists& lists_;
    Notifier& notifier_;
    QVBoxLayout* layout_ = nullptr;
    QComboBox* category_ = nullptr;
    ElidedLabel* folderLine_ = nullptr;
    QLabel* usedBy_ = nullptr; // "被 3 个文件引用", for a kind other files name
    ProblemsLine* problems_ = nullptr;
    QWidget* status_ = nullptr;           // the two lines, in the form's last row
    std::vector<Finding> loadedFindings_; // the check's findings in the file as loaded
    QFrame* changedBar_ = nullptr;        // the file shown changed on disk: reload, or keep mine
    QLabel* changedText_ = nullptr;
    QFileSystemWatcher* shownFile_ = nullptr;
    ModuleReferences* references_ = nullptr;
    RecordForm* form_ = nullptr;
    RecordSession session_;
    // The file box's name as the user typed it or a load set it: picking
    // from the list replaces the text before the panel hears of it.
    QString name_;
    QUndoStack* steps_ = nullptr;
    std::vector<QString> stepTexts_;      // each row's text as the last step left it
    std::optional<std::size_t> typingIn_; // the row whose typing the top step gathers
    bool recording_ = true;               // false while the panel itself fills the form
};

} // namespace kestrune::ui
