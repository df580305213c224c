#pragma once

#include "content_catalogue.h"
#include "module_change.h"
#include "module_rename.h"
#include "module_search.h"
#include "name_models.h"

#include <QWidget>

#include <optional>
#include <vector>

class QFrame;

namespace kestrune::ui {

class ModuleReferences;
class Notifier;
class QuickOpen;
class RecordPanel;
class SearchBox;
class TabBar;

// The editor's one window (`main`): the tab bar on top and, below it, the
// panel of the chosen tab. The name lists are the catalogue read at start.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    MainWindow(ContentCatalogue& catalogue, Notifier& notifier, QWidget* parent = nullptr);

    // Tells the user which folders of the content tree could not be read.
    void reportCatalogueProblems();
    // Tells the user what start-up made of a change that was cut short.
    void reportRecovery(const Recovery& recovery);
    // Both notices, once the window has painted and its lists are in order
    // (the check of their names' UTF-8 among it).
    void reportAfterFirstPaint(Recovery recovery);

    // The tab switch: hides the panel shown and opens the chosen tab's.
    // Leaving a panel with unsaved changes asks first; cancelling keeps the
    // tab.
    void chooseTab(int value);

    TabBar* frame0() const { return frame0_; }
    // The panel of a tab.
    RecordPanel* panel(int value) const;

    // Ctrl+P: a filter list of the current panel's file names; a pick counts
    // as picking that name from the file box.
    void quickOpen();
    // Ctrl+S: the current panel's write button.
    void pressWrite();

    // Opens a file in the panel that edits its list, choosing that tab (the
    // panel left asks about unsaved changes first). Alt+Left goes back.
    bool openNamed(ListId list, const QString& name);
    bool goBack();

    // Ctrl+Shift+F: the search of the whole module; a pick opens the file
    // found in its panel, at the widget of the key found.
    void searchModule();
    bool openHit(const SearchHit& hit);
    SearchBox* searchBox() const { return search_; }

    // Ctrl+Tab, Ctrl+PgDn and their reverse: the next or the previous tab,
    // as a click on it (questions included).
    void cycleTabs(int step);

    // Who names whom in the module, built after start-up.
    ModuleReferences* references() const { return references_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    // The first paint: the name lists are put in order right after it.
    bool event(QEvent* event) override;

private:
    void buildTabBar();
    void pickFromQuickOpen(int row);
    // The panel shown now, if one is.
    RecordPanel* currentPanel() const;
    // A panel renamed a file: every list and who names whom follow.
    void fileRenamed(const RenamePlan& plan);
    // The title says whether the panel shown holds changes not yet saved.
    void showModified();

    ContentCatalogue& catalogue_;
    Notifier& notifier_;
    PanelLists lists_;
    TabBar* frame0_ = nullptr;
    std::vector<RecordPanel*> panels_; // one per tab, in the bar's order
    int tab_ = -1;                     // the tab chosen, none at start
    QuickOpen* quickOpen_ = nullptr;
    SearchBox* search_ = nullptr;
    bool orderAsked_ = false;              // the lists' sort after the first paint is on its way
    std::optional<Recovery> startNotices_; // to report after the first paint
    ModuleReferences* references_ = nullptr;
    // Where each open of a named file came from: its tab, list and file.
    struct Place {
        int tab;
        ListId list;
        QString name;
    };
    std::vector<Place> history_;
};

} // namespace kestrune::ui
