#include "panel_saves.h"

#include "choice_box.h"
#include "qt_text.h"
#include "record_form.h"
#include "record_panel.h"

#include <QLineEdit>

namespace kestrune::bench {

void changeValue(ui::RecordPanel& panel, const QString& field) {
    auto* line = panel.form()->findChild<QLineEdit*>(field);
    line->setText(line->text().endsWith(u'2') ? line->text().chopped(1) : line->text() + u'2');
}

QString changedField(const std::string& editorName) {
    return ui::toQt(editorName) + QStringLiteral("Name");
}

bool hasChangedField(ui::RecordPanel& panel, const QString& field) {
    return panel.form()->findChild<QLineEdit*>(field) != nullptr;
}

void saveInPlace(ui::RecordPanel& panel, const QString& field) {
    changeValue(panel, field);
    panel.rorw1();
}

void WholeSaves::save(ui::RecordPanel& panel) {
    changeValue(panel, field_);
    panel.form()->fileBox()->setEditText(second_ ? QStringLiteral("typical-copy-2")
                                                 : QStringLiteral("typical-copy-1"));
    second_ = !second_;
    panel.rorw1();
}

} // namespace kestrune::bench
