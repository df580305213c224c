// The start-up floor: a Qt Widgets program that shows an empty 540 x 460
// window and ends at its first paint.
#include "first_paint.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setFixedSize(540, 460);
    window.show();
    kestrune::bench::reportFirstPaint(window);
    return QApplication::exec();
}
