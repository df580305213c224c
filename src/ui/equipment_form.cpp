#include "equipment_form.h"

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

constexpr int kDescriptionCharacters = 30;
constexpr int kDescriptionLines = 8;

} // namespace

EquipmentForm::EquipmentForm(const NameModels& names, QWidget* parent) : QWidget(parent) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);

    // Creates a label for the field that follows it; the label names the
    // field for assistive technology too.
    QLabel* label = nullptr;
    const auto addLabel = [&](const char* text, Cell cell, Padding padding) {
        label = new QLabel(QString::fromUtf8(text), this);
        place(*grid, label, cell, padding);
        return label;
    };
    const auto named = [&](auto* widget, const char* name) {
        widget->setObjectName(QString::fromLatin1(name));
        QString accessible = label->text();
        accessible.chop(1); // the colon
        widget->setAccessibleName(accessible);
        label->setBuddy(widget);
        return widget;
    };
    const auto lineEdit = [&](const char* name) { return named(new QLineEdit(this), name); };
    const auto choiceBox = [&](const char* name, QAbstractItemModel* choices) {
        auto* box = named(new ChoiceBox(this), name);
        box->setChoices(choices);
        return box;
    };

    // Created in the order of the table, which is also the focus order.
    addLabel("装备名称:", {10, 2}, {10, 0});
    place(*grid, inp1 = lineEdit("inp1"), {10, 3});
    addLabel("物品类别:", {11, 2}, {10, 0});
    place(*grid, inp2 = lineEdit("inp2"), {11, 3});
    addLabel("装备类别:", {12, 2}, {10, 10});
    place(*grid, inp4 = lineEdit("inp4"), {12, 3});
    addLabel("所需等级:", {13, 2}, {10, 0});
    place(*grid, inp5 = lineEdit("inp5"), {13, 3});
    addLabel("所需职业:", {11, 0}, {0, 0});
    place(*grid, cbb7 = choiceBox("cbb7", names.o3), {11, 1});
    addLabel("能否洗练:", {12, 0}, {10, 10});
    place(*grid, cbb2 = choiceBox("cbb2", names.can), {12, 1});
    addLabel("能否强化:", {13, 0}, {10, 0});
    place(*grid, cbb3 = choiceBox("cbb3", names.can), {13, 1});
    addLabel("能否开孔:", {14, 0}, {10, 10});
    place(*grid, cbb4 = choiceBox("cbb4", names.can), {14, 1});
    addLabel("装备模板:", {15, 0}, {10, 0});
    place(*grid, cbb5 = choiceBox("cbb5", names.t3), {15, 1});
    addLabel("未鉴定模板:", {16, 0}, {10, 10});
    place(*grid, cbb6 = choiceBox("cbb6", names.t3), {16, 1});
    addLabel("固定词条:", {17, 0}, {10, 0});
    place(*grid, cbb8 = choiceBox("cbb8", names.b3), {17, 1});
    addLabel("随机词条:", {18, 0}, {10, 10});
    place(*grid, cbb9 = choiceBox("cbb9", names.r3), {18, 1});

    addLabel("描述:", {14, 2}, {5, 0})->setContentsMargins(0, 5, 0, 5);
    text1 = named(new QPlainTextEdit(this), "text1");
    {
        const QFontMetrics metrics = text1->fontMetrics();
        const int margins =
            2 * (text1->frameWidth() + static_cast<int>(text1->document()->documentMargin()));
        text1->setFixedSize(metrics.horizontalAdvance(QLatin1Char('0')) * kDescriptionCharacters +
                                margins,
                            metrics.lineSpacing() * kDescriptionLines + margins);
    }
    place(*grid, text1, {15, 2, 4, 5}, {30, 0});

    addLabel("主文件:", {10, 0}, {10, 10});
    place(*grid, cbb1 = choiceBox("cbb1", names.ll4), {10, 1});

    writeButton = new QPushButton(QStringLiteral("新建/覆盖"), this);
    writeButton->setObjectName("writeButton");
    writeButton->setStyleSheet(QStringLiteral(
        "QPushButton { background: #bebebe; border: 1px solid #8c8c8c; padding: 4px 12px; }"
        "QPushButton:pressed { background: #a8a8a8; border-style: inset; }"));
    place(*grid, writeButton, {19, 3}, {0, 10});

    connect(cbb1, &QComboBox::activated, this, &EquipmentForm::mainFilePicked);
    connect(writeButton, &QPushButton::clicked, this, &EquipmentForm::writeRequested);
}

EquipmentFormTexts EquipmentForm::texts() const {
    EquipmentFormTexts form;
    form.mainFile = fromQt(cbb1->currentText());
    form.name = fromQt(inp1->text());
    form.type = fromQt(inp2->text());
    form.equipType = fromQt(inp4->text());
    form.needLevel = fromQt(inp5->text());
    form.needClass = fromQt(cbb7->currentText());
    form.reset = fromQt(cbb2->currentText());
    form.streng = fromQt(cbb3->currentText());
    form.driller = fromQt(cbb4->currentText());
    form.templateName = fromQt(cbb5->currentText());
    form.templateNotAppraisal = fromQt(cbb6->currentText());
    form.basic = fromQt(cbb8->currentText());
    form.random = fromQt(cbb9->currentText());
    form.description = fromQt(text1->toPlainText());
    return form;
}

void EquipmentForm::apply(const std::vector<WidgetChange>& changes) {
    for (const WidgetChange& change : changes) {
        const QString text = toQt(change.text);
        const auto setBox = [&](ChoiceBox* box) {
            if (change.choice)
                box->setCurrentIndex(static_cast<int>(*change.choice));
            else
                box->setEditText(text);
        };
        switch (change.widget) {
        case FormWidget::inp1:
            inp1->setText(text);
            break;
        case FormWidget::inp2:
            inp2->setText(text);
            break;
        case FormWidget::inp4:
            inp4->setText(text);
            break;
        case FormWidget::inp5:
            inp5->setText(text);
            break;
        case FormWidget::cbb2:
            setBox(cbb2);
            break;
        case FormWidget::cbb3:
            setBox(cbb3);
            break;
        case FormWidget::cbb4:
            setBox(cbb4);
            break;
        case FormWidget::cbb5:
            setBox(cbb5);
            break;
        case FormWidget::cbb6:
            setBox(cbb6);
            break;
        case FormWidget::cbb7:
            setBox(cbb7);
            break;
        case FormWidget::cbb8:
            setBox(cbb8);
            break;
        case FormWidget::cbb9:
            setBox(cbb9);
            break;
        case FormWidget::text1:
            text1->setPlainText(text);
            break;
        }
    }
}

} // namespace kestrune::ui
