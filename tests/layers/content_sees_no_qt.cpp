// Must not build: the core has no Qt in it.
#include <QWidget>
