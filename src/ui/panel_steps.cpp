#include "panel_steps.h"

#include "notifier.h"
#include "panel_words.h"
#include "path_text.h"
#include "platform_file.h"
#include "qt_text.h"
#include "record_panel.h"
#include "yaml_reader.h"

#include <QDateTime>

#include <utility>

namespace kestrune::ui {

namespace {

// Edits of one widget this close together are one step.
constexpr qint64 kTypingPauseMs = 1000;

qint64 now() {
    return QDateTime::currentMSecsSinceEpoch();
}

} // namespace

EditStep::EditStep(RecordPanel& panel, std::size_t field, QString before, QString after)
    : panel_(panel), field_(field), before_(std::move(before)), after_(std::move(after)),
      at_(now()) {
    setText(toQt(messages::editStepText(panel.kind().fields[field].label)));
}

int EditStep::id() const {
    return static_cast<int>(field_) + 1;
}

bool EditStep::mergeWith(const QUndoCommand* other) {
    const auto* next = static_cast<const EditStep*>(other);
    if (next->field_ != field_ || !panel_.isTypingIn(field_) || next->at_ - at_ > kTypingPauseMs)
        return false;
    after_ = next->after_;
    at_ = next->at_;
    setObsolete(after_ == before_);
    return true;
}

void EditStep::undo() {
    panel_.showFieldText(field_, before_);
}

void EditStep::redo() {
    if (std::exchange(done_, false))
        return;
    panel_.showFieldText(field_, after_);
}

FormStep::FormStep(RecordPanel& panel, PanelState before, PanelState after, const QString& text)
    : panel_(panel), before_(std::move(before)), after_(std::move(after)) {
    setText(text);
}

void FormStep::undo() {
    panel_.showState(before_);
}

void FormStep::redo() {
    if (std::exchange(done_, false))
        return;
    panel_.showState(after_);
}

SaveStep::SaveStep(RecordPanel& panel, SavedBytes bytes, const QString& text)
    : panel_(panel), bytes_(std::move(bytes)) {
    setText(text);
}

bool SaveStep::turn(bool back) {
    auto done = back ? putBack(bytes_) : writeAgain(bytes_);
    if (!done && done.error().reason == UndoProblem::Reason::ChangedSince) {
        if (!panel_.agrees(
                messages::overChangedQuestion(displayPath(bytes_.file.filename()), back)))
            return false;
        done = back ? putBack(bytes_, true) : writeAgain(bytes_, true);
    }
    if (!done) {
        panel_.tell(messages::stepFailed(back, done.error()));
        return false;
    }
    panel_.fileChangedByStep(bytes_.file);
    return true;
}

std::size_t SaveStep::keptBytes() const {
    return forgotten_ ? 0 : bytes_.written.size() + (bytes_.replaced ? bytes_.replaced->size() : 0);
}

void SaveStep::forget() {
    if (std::exchange(forgotten_, true))
        return;
    bytes_.replaced.reset();
    bytes_.written.clear();
    bytes_.written.shrink_to_fit();
    setText(text() + toQt(messages::kForgottenStep));
}

void SaveStep::undo() {
    // A save that cannot be taken back leaves the stack: what is on disk stays.
    if (forgotten_) {
        panel_.tell(messages::forgottenStepNotice(fromQt(text())));
        setObsolete(true);
        return;
    }
    if (!turn(true))
        setObsolete(true);
}

void SaveStep::redo() {
    if (std::exchange(done_, false))
        return;
    if (!turn(false))
        setObsolete(true);
}

RenameStep::RenameStep(RecordPanel& panel, RenamePlan plan, PanelState before, PanelState after,
                       const QString& text)
    : panel_(panel), plan_(std::move(plan)), before_(std::move(before)), after_(std::move(after)) {
    setText(text);
}

std::size_t RenameStep::keptBytes() const {
    std::size_t bytes = forgotten_ ? 0 : plan_.fromBytes.size();
    for (const RenameEdit& edit : plan_.edits)
        bytes += edit.before.size() + edit.after.size();
    return bytes;
}

void RenameStep::forget() {
    if (std::exchange(forgotten_, true))
        return;
    plan_.edits.clear();
    plan_.fromBytes.clear();
    setText(text() + toQt(messages::kForgottenStep));
}

DeleteStep::DeleteStep(RecordPanel& panel, std::filesystem::path file, std::string bytes,
                       PanelState before, PanelState after, const QString& text)
    : panel_(panel), bytes_{std::move(file), std::nullopt, std::move(bytes)},
      before_(std::move(before)), after_(std::move(after)) {
    setText(text);
}

std::size_t DeleteStep::keptBytes() const {
    return forgotten_ ? 0 : bytes_.written.size();
}

void DeleteStep::forget() {
    if (std::exchange(forgotten_, true))
        return;
    bytes_.written.clear();
    bytes_.written.shrink_to_fit();
    setText(text() + toQt(messages::kForgottenStep));
}

void DeleteStep::undo() {
    if (forgotten_) {
        panel_.tell(messages::forgottenStepNotice(fromQt(text())));
        setObsolete(true);
        return;
    }
    // Only where no file has taken its place since.
    if (const auto back = writeAgain(bytes_); !back) {
        panel_.tell(messages::restoreFailed(true, back.error()));
        setObsolete(true);
        return;
    }
    panel_.fileBackByStep(bytes_.file);
    panel_.showState(before_);
}

void DeleteStep::redo() {
    if (std::exchange(done_, false))
        return;
    const auto now = platform::readFile(bytes_.file, yaml::ReadLimits{}.maxBytes);
    if (now && now.value() != bytes_.written &&
        !panel_.agrees(messages::deletedChangedQuestion(displayPath(bytes_.file.stem())))) {
        setObsolete(true);
        return;
    }
    if (!panel_.trash(bytes_.file)) {
        setObsolete(true);
        return;
    }
    panel_.showState(after_);
}

void RenameStep::undo() {
    if (forgotten_) {
        panel_.tell(messages::forgottenStepNotice(fromQt(text())));
        setObsolete(true);
        return;
    }
    if (const auto back = undoRename(plan_); !back) {
        panel_.tell(messages::renameStepFailed(true, back.error()));
        setObsolete(true);
        return;
    }
    panel_.renamedByStep(reversed(plan_));
    panel_.showState(before_);
}

void RenameStep::redo() {
    if (std::exchange(done_, false))
        return;
    if (const auto again = commitRename(plan_); !again) {
        panel_.tell(messages::renameStepFailed(false, again.error()));
        setObsolete(true);
        return;
    }
    panel_.renamedByStep(plan_);
    panel_.showState(after_);
}

} // namespace kestrune::ui
