#pragma once

#include "content_catalogue.h"
#include "name_models.h"

#include <QWidget>

class QFrame;

namespace kestrune::ui {

class RecordForm;
class Notifier;
class TabBar;

// The editor's one window (`main`): the tab bar on top and, below it, the
// panel of the chosen tab. The name lists are the catalogue read at start.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    MainWindow(const ContentCatalogue& catalogue, Notifier& notifier, QWidget* parent = nullptr);

    // Tells the user which folders of the content tree could not be read.
    void reportCatalogueProblems();

    // The tab switch: hides the panel shown; 0 builds a fresh equipment form.
    void changetag(int value);
    // Builds a new, empty equipment form in the equipment panel.
    void equip();
    // Fills the form from the picked main file, or with the defaults.
    void reador1();
    // Writes the form to the main file and says how that went.
    void rorw1();

    TabBar* frame0() const { return frame0_; }
    QFrame* frame1() const { return frame1_; }

private:
    // Builds the tab bar.
    void ass();

    const ContentCatalogue& catalogue_;
    Notifier& notifier_;
    NameModels names_;
    TabBar* frame0_ = nullptr;
    QFrame* frame1_ = nullptr;
    QWidget* otherPanel_ = nullptr;
    RecordForm* form_ = nullptr; // the equipment form, while one is built
};

} // namespace kestrune::ui
