#include "qt_translations.h"

#include <QCoreApplication>
#include <QTranslator>

namespace kestrune::ui {

void installQtTranslations(QCoreApplication& application) {
    // Lives as long as the application that uses it.
    auto* translator = new QTranslator(&application);
    if (translator->load(QStringLiteral(":/kestrune/translations/qtbase_zh_CN.qm")))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace kestrune::ui
