#pragma once

#include "content_catalogue.h"
#include "record_kind.h"
#include "record_session.h"

#include <QString>
#include <QWidget>

#include <vector>

class QComboBox;
class QLabel;
class QVBoxLayout;

namespace kestrune::ui {

class Notifier;
class PanelModels;
class RecordForm;

// The editor of a kind that keeps every key of its files (templates,
// entries, gems): its form, what it loaded, and the care a user's files are
// owed. Unsaved changes are not thrown away without a question, a file is
// not overwritten unasked when it changed on disk or was not loaded here,
// and a failed load leaves nothing stale in the form.
//
// With more than one kind (the fixed and the random entries, which share a
// form), a box at the top chooses the kind.
class RecordPanel : public QWidget {
    Q_OBJECT
public:
    RecordPanel(std::vector<const RecordKind*> kinds, const ContentCatalogue& catalogue,
                PanelModels& models, Notifier& notifier, QWidget* parent = nullptr);

    const RecordKind& kind() const { return *kinds_[current_]; }
    RecordForm* form() const { return form_; }

    bool hasUnsavedChanges() const;
    // Before the panel's content goes (another file, another tab, closing):
    // asks whether to save unsaved changes. True when the caller may go on:
    // nothing was unsaved, it was saved, or the user chose to discard it.
    bool settleUnsavedChanges();

    // Picking a name from the file box.
    void pick();
    // The write button: true when the file was written.
    bool save();

private:
    void buildForm();
    void chooseKind(int index);
    void showSession(const SessionLoad& load);
    void rememberName(const QString& name);
    void restoreName();
    QString title() const;

    std::vector<const RecordKind*> kinds_;
    std::size_t current_ = 0;
    const ContentCatalogue& catalogue_;
    PanelModels& models_;
    Notifier& notifier_;
    QVBoxLayout* layout_ = nullptr;
    QComboBox* category_ = nullptr;
    QLabel* folderLine_ = nullptr;
    RecordForm* form_ = nullptr;
    RecordSession session_;
    // The file box's name as the user typed it or a load set it: picking
    // from the list replaces the text before the panel hears of it.
    QString name_;
};

} // namespace kestrune::ui
