#pragma once

#include "equipment_load.h"
#include "equipment_record.h"

#include <QWidget>

#include <vector>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kestrune::ui {

class ChoiceBox;
struct NameModels;

// The equipment form: the main-file box, the record's fields, the
// description and the write button, laid out on rows 10 to 19 of a grid.
class EquipmentForm : public QWidget {
    Q_OBJECT
public:
    EquipmentForm(const NameModels& names, QWidget* parent = nullptr);

    // The form's texts, as they stand.
    EquipmentFormTexts texts() const;

    // Puts a load's results into the widgets, in order.
    void apply(const std::vector<WidgetChange>& changes);

    QLineEdit* inp1;          // equipment name
    QLineEdit* inp2;          // item type
    QLineEdit* inp4;          // equipment type
    QLineEdit* inp5;          // required level
    ChoiceBox* cbb7;          // required class
    ChoiceBox* cbb2;          // can be reforged
    ChoiceBox* cbb3;          // can be strengthened
    ChoiceBox* cbb4;          // can be drilled
    ChoiceBox* cbb5;          // equipment template
    ChoiceBox* cbb6;          // unappraised template
    ChoiceBox* cbb8;          // fixed entry
    ChoiceBox* cbb9;          // random entry
    QPlainTextEdit* text1;    // description
    ChoiceBox* cbb1;          // main file
    QPushButton* writeButton; // "新建/覆盖"

signals:
    // A name was picked from the main-file list (not typed).
    void mainFilePicked();
    void writeRequested();
};

} // namespace kestrune::ui
