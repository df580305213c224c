#pragma once

#include "content_catalogue.h"
#include "name_models.h"

#include <QWidget>

#include <array>
#include <memory>

class QFrame;

namespace kestrune::ui {

class Notifier;
class PanelModels;
class QuickOpen;
class RecordForm;
class RecordPanel;
class TabBar;

// The editor's one window (`main`): the tab bar on top and, below it, the
// panel of the chosen tab. The name lists are the catalogue read at start.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    MainWindow(const ContentCatalogue& catalogue, Notifier& notifier, QWidget* parent = nullptr);

    // Tells the user which folders of the content tree could not be read.
    void reportCatalogueProblems();

    // The tab switch: hides the panel shown; 0 builds a fresh equipment form,
    // 1 to 3 show the template, entry and gem editors. Leaving one of those
    // with unsaved changes asks first; cancelling keeps the tab.
    void changetag(int value);
    // Builds a new, empty equipment form in the equipment panel.
    void equip();
    // Fills the form from the picked main file, or with the defaults.
    void reador1();
    // Writes the form to the main file and says how that went.
    void rorw1();

    TabBar* frame0() const { return frame0_; }
    QFrame* frame1() const { return frame1_; }
    // The editor of tab 1, 2 or 3, once that tab has been chosen.
    RecordPanel* panel(int value) const;

    // Ctrl+P: a filter list of the current panel's file names; a pick counts
    // as picking that name from the file box.
    void quickOpen();
    // Ctrl+S: the current panel's write button.
    void pressWrite();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Builds the tab bar.
    void ass();
    RecordPanel* makePanel(int value);
    // The form of the chosen tab, if there is one.
    RecordForm* currentForm() const;
    void pickFromQuickOpen(int row);
    // The editor panel shown now, if one is.
    RecordPanel* currentPanel() const;

    const ContentCatalogue& catalogue_;
    Notifier& notifier_;
    NameModels names_;
    TabBar* frame0_ = nullptr;
    QFrame* frame1_ = nullptr;
    RecordForm* form_ = nullptr;              // the equipment form, while one is built
    PanelModels* panelModels_ = nullptr;      // made with the first editor panel
    std::array<RecordPanel*, 4> panels_ = {}; // by tab value; 0 is the equipment form's
    int tab_ = -1;                            // the tab chosen, none at start
    QuickOpen* quickOpen_ = nullptr;
};

} // namespace kestrune::ui
