// The start-up floor: the editor's window as it first shows, its tab bar
// (the editor's own, with the four labels of its tab table) and nothing
// else: no name lists, no panels. Ends at its first paint.
#include "first_paint.h"
#include "tab_bar.h"

#include <QApplication>
#include <QGridLayout>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    auto* grid = new QGridLayout(&window);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(1, 1);
    grid->addWidget(new kestrune::ui::TabBar(&window), 0, 0, Qt::AlignTop | Qt::AlignLeft);
    window.setWindowTitle(QStringLiteral("KestruneEditor-1.0"));
    window.setFixedSize(540, 460);
    window.show();
    kestrune::bench::reportFirstPaint(window);
    return QApplication::exec();
}
