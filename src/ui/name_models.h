#pragma once

#include "content_catalogue.h"

#include <QObject>

class QStringListModel;

namespace kestrune::ui {

// The name lists as item models, made once at start and shared by every form
// built afterwards: building a form then costs the same for ten names as for
// a hundred thousand.
struct NameModels {
    NameModels(const ContentCatalogue& catalogue, QObject* owner);

    QStringListModel* ll4; // main files
    QStringListModel* t3;  // templates, for both template boxes
    QStringListModel* o3;  // classes
    QStringListModel* b3;  // basic entries
    QStringListModel* r3;  // random entries
    QStringListModel* can; // "true", "false"
};

} // namespace kestrune::ui
