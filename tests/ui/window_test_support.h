#pragma once

#include "content_catalogue.h"
#include "main_window.h"
#include "notifier.h"
#include "temp_folder.h"

#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

class QComboBox;
class QWidget;

namespace kestrune::ui::testing {

// Records the notices instead of showing them, and answers questions from
// a queue (a question with no answer queued fails the test and is cancelled).
class RecordingNotifier final : public Notifier {
public:
    void notify(QWidget* parent, const QString& title, const QString& text) override;
    Answer ask(QWidget* parent, const QString& title, const QString& text,
               Question question) override;
    std::optional<QString> askText(QWidget* parent, const QString& title, const QString& text,
                                   const QString& initial) override;

    std::vector<std::pair<QString, QString>> notices;
    QString lastText() const { return notices.empty() ? QString() : notices.back().second; }
    // Called as each notice shows, to look at the window behind it.
    std::function<void()> whileShown;

    std::deque<Answer> answers;     // for the questions to come, in order
    std::vector<QString> questions; // the texts asked so far
    std::deque<QString> texts;      // answers to askText, in order; a null one cancels
};

// A content tree in a temporary folder, with the folder the editor starts from.
class ContentTree {
public:
    ContentTree();
    void add(std::string_view relative, std::string_view content = "x: 1\n") const;
    std::filesystem::path equipFile(std::string_view name) const;
    std::filesystem::path start() const { return folder_.path() / "editor"; }
    const kestrune::testing::TempFolder& folder() const { return folder_; }

private:
    kestrune::testing::TempFolder folder_;
};

// Types text one key event per character, so that any script works.
void typeText(QWidget* widget, const QString& text);

// Picks choice `row` from a box's open list with the mouse, as a user does.
void pickFromList(QComboBox* box, int row);

// What every window test holds: a content tree, its catalogue and a main
// window over it, opened afresh when a test needs, and the ways a user
// reaches its widgets.
class WindowFixture {
protected:
    // A new window over the tree as it is now; false when it never showed.
    [[nodiscard]] bool openWindow();
    // Chooses a tab of the tab bar with the mouse.
    void clickTab(int index);
    // A widget by its object name, as a user's tools find it.
    template <class T = QWidget> T* named(const char* name) const {
        T* found = window_->findChild<T*>(QString::fromLatin1(name));
        if (found == nullptr)
            qWarning("no widget %s", name);
        return found;
    }
    // Picks `name` from the list of the file box `box`, as a user does.
    void pick(const char* box, const QString& name);

    std::unique_ptr<ContentTree> tree_;
    ContentCatalogue catalogue_;
    std::unique_ptr<RecordingNotifier> notifier_;
    std::unique_ptr<MainWindow> window_;
};

} // namespace kestrune::ui::testing
