#include "editor_app.h"

#include "content_catalogue.h"
#include "editor_tabs.h"
#include "main_window.h"
#include "module_change.h"
#include "notifier.h"
#include "platform_file.h"
#include "qt_text.h"
#include "qt_translations.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QImageReader>
#include <QPushButton>

#include <filesystem>

namespace kestrune::app {

namespace {

// What the window needs first from the toolkit (its fonts, Chinese ones
// among them, and its style), made ready while the name lists are read.
void prepareToolkit() {
    QPushButton button(ui::toQt(editorTabs().front().text));
    button.setStyleSheet(QStringLiteral("QPushButton { border: 1px solid #8c8c8c; }"));
    button.ensurePolished();
    (void)button.sizeHint();
}

} // namespace

int runEditor(int argc, char* argv[], const std::function<void(QWidget&)>& shown) {
    platform::prepareProcess();
    std::error_code error;
    const std::filesystem::path workingDirectory = std::filesystem::current_path(error);
    const std::filesystem::path root = contentRootFor(workingDirectory);
    // A change to several files that was cut short is finished or undone
    // before the module is read.
    const Recovery recovery = recoverChange(root);
    // The name lists are read while the toolkit starts; they are complete
    // before the window is made, and put in order once it has painted (it
    // shows none of them until a tab is chosen).
    CatalogueReading reading(root, NameOrder::Later);

    QApplication application(argc, argv);
    ui::installQtTranslations(application);
    const QString iconFile = QDir::current().filePath(QStringLiteral("img/kestrune.ico"));
    if (QImageReader(iconFile).canRead())
        QApplication::setWindowIcon(QIcon(iconFile));
    prepareToolkit();
    ContentCatalogue catalogue = reading.finish();

    ui::MessageBoxNotifier notifier;
    ui::MainWindow window(catalogue, notifier);
    window.reportAfterFirstPaint(recovery);
    window.show();
    if (shown)
        shown(window);
    return QApplication::exec();
}

} // namespace kestrune::app
