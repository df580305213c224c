// The editor: reads the content tree's names, opens the window, and runs
// until the window is closed.
#include "content_catalogue.h"
#include "main_window.h"
#include "notifier.h"
#include "platform_file.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QImageReader>

#include <filesystem>

int main(int argc, char* argv[]) {
    kestrune::platform::prepareProcess();
    std::error_code error;
    const std::filesystem::path workingDirectory = std::filesystem::current_path(error);
    const kestrune::ContentCatalogue catalogue = kestrune::buildCatalogue(workingDirectory);

    QApplication application(argc, argv);
    const QString iconFile = QDir::current().filePath(QStringLiteral("img/kestrune.ico"));
    if (QImageReader(iconFile).canRead())
        QApplication::setWindowIcon(QIcon(iconFile));

    kestrune::ui::MessageBoxNotifier notifier;
    kestrune::ui::MainWindow window(catalogue, notifier);
    window.show();
    window.reportCatalogueProblems();
    return QApplication::exec();
}
