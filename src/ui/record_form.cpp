#include "record_form.h"

#include "choice_box.h"
#include "grid_placement.h"
#include "name_models.h"
#include "qt_text.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>

namespace kestrune::ui {

namespace {

Cell cellOf(const Placement& at) {
    return {at.row, at.column, at.rowSpan, at.columnSpan};
}

Padding paddingOf(const Placement& at) {
    return {at.padX, at.padY};
}

// A multi-line box of the table's size in average characters and lines.
void setBoxSize(QPlainTextEdit* box, BoxSize size) {
    const QFontMetrics metrics = box->fontMetrics();
    const int margins =
        2 * (box->frameWidth() + static_cast<int>(box->document()->documentMargin()));
    box->setFixedSize(metrics.horizontalAdvance(QLatin1Char('0')) * size.characters + margins,
                      metrics.lineSpacing() * size.lines + margins);
}

} // namespace

RecordForm::RecordForm(const RecordKind& kind, const NameModels& names, QWidget* parent)
    : QWidget(parent), kind_(kind) {
    setObjectName(toQt(kind.name) + QStringLiteral("Form"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    widgets_.reserve(kind.fields.size());
    for (const FieldSpec& field : kind.fields) {
        QLabel* label = nullptr;
        if (field.type != WidgetType::WriteButton) {
            label = new QLabel(toQt(field.label), this);
            label->setContentsMargins(0, field.labelAt.innerPadY, 0, field.labelAt.innerPadY);
            place(*grid, label, cellOf(field.labelAt), paddingOf(field.labelAt));
        }
        QWidget* widget = create(field, names);
        widget->setObjectName(toQt(field.widget));
        if (label != nullptr) {
            QString accessible = label->text();
            accessible.chop(1); // the colon
            widget->setAccessibleName(accessible);
            label->setBuddy(widget);
        }
        place(*grid, widget, cellOf(field.at), paddingOf(field.at));
        widgets_.push_back(widget);
    }
}

QWidget* RecordForm::create(const FieldSpec& field, const NameModels& names) {
    switch (field.type) {
    case WidgetType::LineField:
        return new QLineEdit(this);
    case WidgetType::ChoiceBox:
    case WidgetType::FileBox: {
        auto* box = new ChoiceBox(this);
        box->setChoices(names.modelFor(field.choices));
        if (field.type == WidgetType::FileBox)
            connect(box, &QComboBox::activated, this, &RecordForm::filePicked);
        return box;
    }
    case WidgetType::DescriptionBox: {
        auto* box = new QPlainTextEdit(this);
        setBoxSize(box, field.size);
        return box;
    }
    case WidgetType::WriteButton: {
        auto* button = new QPushButton(toQt(field.label), this);
        button->setStyleSheet(QStringLiteral(
            "QPushButton { background: #bebebe; border: 1px solid #8c8c8c; padding: 4px 12px; }"
            "QPushButton:pressed { background: #a8a8a8; border-style: inset; }"));
        connect(button, &QPushButton::clicked, this, &RecordForm::writeRequested);
        return button;
    }
    }
    return new QWidget(this);
}

ChoiceBox* RecordForm::fileBox() const {
    return static_cast<ChoiceBox*>(widgets_[kind_.fileBox()]);
}

FormTexts RecordForm::texts() const {
    FormTexts texts(kind_);
    for (std::size_t i = 0; i < kind_.fields.size(); ++i) {
        switch (kind_.fields[i].type) {
        case WidgetType::LineField:
            texts.at(i) = fromQt(static_cast<QLineEdit*>(widgets_[i])->text());
            break;
        case WidgetType::ChoiceBox:
        case WidgetType::FileBox:
            texts.at(i) = fromQt(static_cast<ChoiceBox*>(widgets_[i])->currentText());
            break;
        case WidgetType::DescriptionBox:
            texts.at(i) = fromQt(static_cast<QPlainTextEdit*>(widgets_[i])->toPlainText());
            break;
        case WidgetType::WriteButton:
            break;
        }
    }
    return texts;
}

void RecordForm::apply(const std::vector<WidgetChange>& changes) {
    for (const WidgetChange& change : changes) {
        QWidget* widget = widgets_[change.field];
        const QString text = toQt(change.text);
        switch (kind_.fields[change.field].type) {
        case WidgetType::LineField:
            static_cast<QLineEdit*>(widget)->setText(text);
            break;
        case WidgetType::ChoiceBox:
        case WidgetType::FileBox: {
            auto* box = static_cast<ChoiceBox*>(widget);
            if (change.choice)
                box->setCurrentIndex(static_cast<int>(*change.choice));
            else
                box->setEditText(text);
            break;
        }
        case WidgetType::DescriptionBox:
            static_cast<QPlainTextEdit*>(widget)->setPlainText(text);
            break;
        case WidgetType::WriteButton:
            break;
        }
    }
}

} // namespace kestrune::ui
