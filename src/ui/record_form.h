#pragma once

#include "form_texts.h"
#include "record_kind.h"

#include <QWidget>

#include <cstddef>
#include <vector>

class QPushButton;

namespace kestrune::ui {

class ChoiceBox;
class NameModels;

// A record kind's form, built from its table: each row's label and widget in
// its grid cell with its paddings, in the table's order (which is also the
// keyboard focus order). Widgets carry the table's names as object names and
// their labels as accessible names.
class RecordForm : public QWidget {
    Q_OBJECT
public:
    RecordForm(const RecordKind& kind, const NameModels& names, QWidget* parent = nullptr);

    const RecordKind& kind() const { return kind_; }

    // The form's texts, as they stand.
    FormTexts texts() const;

    // Puts a load's results into the widgets, in order.
    void apply(const std::vector<WidgetChange>& changes);

    QWidget* widget(std::size_t field) const { return widgets_[field]; }
    ChoiceBox* fileBox() const;

signals:
    // A name was picked from the file box's list (not typed).
    void filePicked();
    void writeRequested();

private:
    QWidget* create(const FieldSpec& field, const NameModels& names);

    const RecordKind& kind_;
    std::vector<QWidget*> widgets_; // one per row of the table
};

} // namespace kestrune::ui
