#pragma once

#include "module_rename.h"
#include "record_session.h"
#include "save_undo.h"

#include <QString>
#include <QUndoCommand>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace kestrune::ui {

class RecordPanel;

// What a panel shows, as a step brings it back: the session, every widget's
// text in its face, and the file box's name as typed.
struct PanelState {
    RecordSession session;
    std::vector<FieldShown> shown;
    QString name;
};

// A step that keeps the bytes of files, to put them back.
class KeepsBytes {
public:
    virtual ~KeepsBytes() = default;
    virtual std::size_t keptBytes() const = 0;
    // Lets the bytes go: the step can no longer be undone, and says so.
    virtual void forget() = 0;
};

// The steps of a panel's undo stack. Each is pushed after what it stands for
// has been done: its first redo does nothing.

// An edit of one widget; typing in it merges into one step until the focus
// leaves it or the typing pauses.
class EditStep final : public QUndoCommand {
public:
    EditStep(RecordPanel& panel, std::size_t field, QString before, QString after);
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;
    void undo() override;
    void redo() override;

private:
    RecordPanel& panel_;
    std::size_t field_;
    QString before_;
    QString after_;
    qint64 at_; // when the last edit merged into it was made, in ms
    bool done_ = true;
};

// A load, a new file or a fresh form: the form as it was, and as it became.
class FormStep final : public QUndoCommand {
public:
    FormStep(RecordPanel& panel, PanelState before, PanelState after, const QString& text);
    void undo() override;
    void redo() override;

private:
    RecordPanel& panel_;
    PanelState before_;
    PanelState after_;
    bool done_ = true;
};

// A save: undone, the file gets back the bytes the save replaced (or goes,
// if the save created it); redone, the saved bytes again. Where the file
// changed since, the user is asked first.
class SaveStep final : public QUndoCommand, public KeepsBytes {
public:
    SaveStep(RecordPanel& panel, SavedBytes bytes, const QString& text);
    void undo() override;
    void redo() override;
    std::size_t keptBytes() const override;
    void forget() override;

private:
    bool turn(bool back);

    RecordPanel& panel_;
    SavedBytes bytes_;
    bool done_ = true;
    bool forgotten_ = false;
};

// A rename with every file that names the file, taken back as one change.
class RenameStep final : public QUndoCommand, public KeepsBytes {
public:
    RenameStep(RecordPanel& panel, RenamePlan plan, PanelState before, PanelState after,
               const QString& text);
    void undo() override;
    void redo() override;
    std::size_t keptBytes() const override;
    void forget() override;

private:
    bool forgotten_ = false;
    RecordPanel& panel_;
    RenamePlan plan_;
    PanelState before_;
    PanelState after_;
    bool done_ = true;
};

// A file moved to the recycle bin: undone, its bytes are written back where
// it was (the copy in the bin stays); redone, it goes to the bin again.
class DeleteStep final : public QUndoCommand, public KeepsBytes {
public:
    DeleteStep(RecordPanel& panel, std::filesystem::path file, std::string bytes, PanelState before,
               PanelState after, const QString& text);
    void undo() override;
    void redo() override;
    std::size_t keptBytes() const override;
    void forget() override;

private:
    RecordPanel& panel_;
    SavedBytes bytes_; // as a save that created the file
    PanelState before_;
    PanelState after_;
    bool done_ = true;
    bool forgotten_ = false;
};

} // namespace kestrune::ui
