#include "name_models.h"

#include "equipment_load.h"
#include "qt_text.h"

#include <QStringListModel>

namespace kestrune::ui {

namespace {

QStringListModel* modelOf(const NameList& names, QObject* owner) {
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(names.size()));
    for (const std::string& name : names)
        texts.append(toQt(name));
    return new QStringListModel(texts, owner);
}

} // namespace

NameModels::NameModels(const ContentCatalogue& catalogue, QObject* owner)
    : ll4(modelOf(catalogue.ll4(), owner)), t3(modelOf(catalogue.t3, owner)),
      o3(modelOf(catalogue.o3, owner)), b3(modelOf(catalogue.b3, owner)),
      r3(modelOf(catalogue.r3, owner)), can(modelOf(kestrune::can(), owner)) {}

} // namespace kestrune::ui
