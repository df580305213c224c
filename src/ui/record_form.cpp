#include "record_form.h"

#include "choice_box.h"
#include "colour_preview.h"
#include "editor_tabs.h"
#include "grid_placement.h"
#include "name_models.h"
#include "named_box_opener.h"
#include "panel_words.h"
#include "qt_text.h"
#include "record_references.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace kestrune::ui {

namespace {

Cell cellOf(const Placement& at) {
    return {at.row, at.column, at.rowSpan, at.columnSpan};
}

Padding paddingOf(const Placement& at) {
    return {at.padX, at.padY};
}

// The height of one line of the box as it lays its text out: a line of
// Chinese takes the height of the font that has its characters, which may
// be more than the box's own font gives.
int lineHeight(const QPlainTextEdit* box) {
    QTextLayout layout(QStringLiteral("汉字Ag§"), box->font());
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    return std::max(box->fontMetrics().lineSpacing(), static_cast<int>(std::ceil(line.height())));
}

// A multi-line box's size for the table's size in average characters and
// lines: lines of the box's font, or, `forChinese`, of Chinese text.
QSize boxSize(const QPlainTextEdit* box, BoxSize size, bool forChinese = true) {
    const QFontMetrics metrics = box->fontMetrics();
    const int margins =
        2 * (box->frameWidth() + static_cast<int>(box->document()->documentMargin()));
    const int line = forChinese ? lineHeight(box) : metrics.lineSpacing();
    return {metrics.horizontalAdvance(QLatin1Char('0')) * size.characters + margins,
            line * size.lines + margins};
}

// The font of YAML text: the system's fixed-pitch one, or where the system
// names one it does not have (a bare Wine), another fixed-pitch face.
QFont fixedFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::TypeWriter);
    font.setFamilies({font.family(), QStringLiteral("Consolas"), QStringLiteral("Courier New"),
                      QStringLiteral("DejaVu Sans Mono")});
    return font;
}

// A box of several lines whose height gives way where the form has less room
// than its lines want (a larger font, a higher scale): it keeps its width
// and at least two lines, so that the form's widgets never overlap.
class LinesEdit final : public QPlainTextEdit {
public:
    LinesEdit(QWidget* parent, BoxSize size)
        : QPlainTextEdit(parent), size_(size), width_(boxSize(this, size).width()) {
        fitFont();
    }

    // Measures the lines again in the font the box has now; the width stays.
    void fitFont() {
        preferred_ = {width_, boxSize(this, size_).height()};
        smallest_ = {width_, boxSize(this, {size_.characters, std::min(size_.lines, 2)}).height()};
        setFixedWidth(width_);
        setMinimumHeight(smallest_.height());
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        updateGeometry();
    }
    // Takes the size of another face of the same row.
    void takeSizeOf(const QWidget& other) {
        preferred_ = other.sizeHint();
        smallest_ = other.minimumSizeHint();
        setMinimumHeight(smallest_.height());
        updateGeometry();
    }
    QSize sizeHint() const override { return preferred_; }
    QSize minimumSizeHint() const override { return smallest_; }

private:
    BoxSize size_;
    int width_;
    QSize preferred_;
    QSize smallest_;
};

// The equipment's description box: of a fixed size, as it always was.
QPlainTextEdit* fixedBox(QWidget* parent, BoxSize size) {
    auto* box = new QPlainTextEdit(parent);
    box->setFixedSize(boxSize(box, size, false));
    return box;
}

bool hasFaces(const RecordKind& kind, const FieldSpec& field) {
    return kind.load == LoadMode::EveryKey && !field.key.empty();
}

bool isMultiLine(WidgetType type) {
    return type == WidgetType::DescriptionBox || type == WidgetType::LinesBox ||
           type == WidgetType::OtherKeys;
}

// A field's tooltip: the key it writes.
QString keyToolTip(const FieldSpec& field) {
    return field.key.empty() ? QString() : toQt(messages::kKeyToolTip) + toQt(field.key);
}

// A lines box holds one element per line, each line ending in a line break:
// the line after the last break stands for no element and is hidden, but
// where the cursor is (after Return at the end, until something is typed).
void hideLineAfterLastBreak(QPlainTextEdit& box) {
    QTextDocument* document = box.document();
    const QTextBlock cursorAt = box.textCursor().block();
    for (QTextBlock block = document->firstBlock(); block.isValid(); block = block.next()) {
        const bool visible = block.blockNumber() == 0 || block.next().isValid() ||
                             block.length() > 1 || block == cursorAt;
        if (block.isVisible() != visible) {
            block.setVisible(visible);
            document->markContentsDirty(block.position(), block.length());
        }
    }
}

} // namespace

RecordForm::RecordForm(const RecordKind& kind, const ChoiceModels& choices, QWidget* parent)
    : QWidget(parent), kind_(kind), widgets_(kind.fields.size(), nullptr),
      stacks_(kind.fields.size(), nullptr), yamlBoxes_(kind.fields.size(), nullptr),
      faces_(kind.fields.size(), Face::Natural), marked_(kind.fields.size(), false),
      missing_(kind.fields.size(), false), toolTips_(kind.fields.size()),
      problems_(kind.fields.size()) {
    setObjectName(toQt(kind.name) + QStringLiteral("Form"));
    const bool leftAligned = kind.alignment == FormAlignment::Left;
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    for (std::size_t i = 0; i < kind.fields.size(); ++i) {
        const FieldSpec& field = kind.fields[i];
        const QString toolTip = keyToolTip(field);
        QLabel* label = nullptr;
        if (field.type != WidgetType::WriteButton) {
            label = new QLabel(toQt(field.label), this);
            label->setContentsMargins(0, field.layout.labelAt.innerPadY, 0,
                                      field.layout.labelAt.innerPadY);
            label->setToolTip(toolTip);
            const Qt::Alignment labelAlignment =
                !leftAligned
                    ? Qt::Alignment(Qt::AlignCenter)
                    : Qt::AlignLeft | (isMultiLine(field.type) ? Qt::AlignTop : Qt::AlignVCenter);
            if (leftAligned && isMultiLine(field.type))
                label->setContentsMargins(0, 4, 0, 0);
            place(*grid, label, cellOf(field.layout.labelAt), paddingOf(field.layout.labelAt),
                  labelAlignment);
        }
        QWidget* widget = create(field, choices);
        if (namesFiles(field)) {
            // Ctrl+click, F12 or the context menu open the file it names.
            const QString unavailable = kindOf(field.choices.list) == nullptr
                                            ? toQt(messages::noPanelFor(field.choices.list))
                                            : QString();
            auto* opener =
                field.type == WidgetType::LinesBox
                    ? new NamedBoxOpener(static_cast<QPlainTextEdit*>(widget), unavailable)
                    : new NamedBoxOpener(static_cast<QComboBox*>(widget), unavailable);
            connect(opener, &NamedBoxOpener::menuMade, this,
                    [this, i](QMenu* menu) { emit menuMade(menu, i); });
            connect(opener, &NamedBoxOpener::requested, this,
                    [this, i](const QString& name) { emit openRequested(i, name); });
        }
        if (leftAligned && field.type == WidgetType::LineField)
            widget->setFixedWidth(ChoiceBox().sizeHint().width()); // as wide as the boxes
        widget->setObjectName(toQt(field.widget));
        widget->setToolTip(toolTip);
        toolTips_[i] = toolTip;
        QString accessible;
        if (label != nullptr) {
            accessible = label->text();
            accessible.chop(1); // the colon
            widget->setAccessibleName(accessible);
            label->setBuddy(widget);
        }
        widgets_[i] = widget;
        QWidget* placed = widget;
        if (hasFaces(kind, field)) {
            // The YAML face is made when a file first needs it.
            auto* stack = new QStackedWidget(this);
            widget->setParent(stack);
            stack->addWidget(widget);
            if (field.type == WidgetType::LinesBox) {
                stack->setFixedWidth(widget->sizeHint().width()); // its height gives way
                stack->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
            } else {
                stack->setFixedSize(widget->sizeHint().expandedTo(widget->minimumSize()));
            }
            stacks_[i] = stack;
            placed = stack;
        }
        place(*grid, placed, cellOf(field.layout.at), paddingOf(field.layout.at),
              leftAligned ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        watchEdits(i);
    }
}

namespace {

const QString kNotFromFile = toQt(messages::kNotFromFile);
const QString kNotFromFileStyle = QStringLiteral("background: #fff1bf;");
// A warning's tint: an amber edge, which the not-loaded tint inside it can show through.
const QString kProblemStyle = QStringLiteral("border: 1px solid #d98a1f; background: #ffe6d0;");
const QString kProblemBesideNotFromFileStyle =
    QStringLiteral("border: 1px solid #d98a1f; background: #fff1bf;");
const QString kYamlFaceToolTip = toQt(messages::kYamlFaceToolTip);

QString shownText(const QWidget* widget) {
    if (auto* line = qobject_cast<const QLineEdit*>(widget))
        return line->text();
    if (auto* box = qobject_cast<const QComboBox*>(widget))
        return box->currentText();
    if (auto* text = qobject_cast<const QPlainTextEdit*>(widget))
        return text->toPlainText();
    return {};
}

} // namespace

void RecordForm::watchEdits(std::size_t field) {
    QWidget* widget = widgets_[field];
    const auto userEdit = [this, field] {
        if (applying_)
            return;
        unmark(field);
        emit edited(field);
    };
    // The tooltip shows the text as the game will, whoever changed it.
    const auto changed = [this, field] { showToolTip(field); };
    if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        connect(line, &QLineEdit::textEdited, this, userEdit);
        connect(line, &QLineEdit::textChanged, this, changed);
    } else if (auto* box = qobject_cast<QComboBox*>(widget)) {
        connect(box, &QComboBox::editTextChanged, this, userEdit);
        connect(box, &QComboBox::editTextChanged, this, changed);
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(widget)) {
        connect(text, &QPlainTextEdit::textChanged, this, userEdit);
        connect(text, &QPlainTextEdit::textChanged, this, changed);
    }
}

void RecordForm::focusFirstField() {
    for (std::size_t i = 0; i < kind_.fields.size(); ++i) {
        const WidgetType type = kind_.fields[i].type;
        if (type != WidgetType::FileBox && type != WidgetType::WriteButton) {
            shownFace(i)->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void RecordForm::focusText(std::size_t field, const QString& text) {
    QWidget* face = shownFace(field);
    face->setFocus(Qt::OtherFocusReason);
    if (text.isEmpty())
        return;
    QLineEdit* line = qobject_cast<QLineEdit*>(face);
    if (auto* box = qobject_cast<QComboBox*>(face))
        line = box->lineEdit();
    if (line != nullptr) {
        if (const qsizetype at = line->text().indexOf(text, 0, Qt::CaseInsensitive); at >= 0)
            line->setSelection(static_cast<int>(at), static_cast<int>(text.size()));
        return;
    }
    if (auto* lines = qobject_cast<QPlainTextEdit*>(face)) {
        if (const QTextCursor found = lines->document()->find(text); !found.isNull()) {
            lines->setTextCursor(found);
            lines->ensureCursorVisible();
        }
    }
}

void RecordForm::placeStatus(QWidget* status) {
    auto* grid = static_cast<QGridLayout*>(layout());
    for (const FieldSpec& field : kind_.fields) {
        if (field.type != WidgetType::WriteButton)
            continue;
        const Cell at = cellOf(field.layout.at);
        status->setParent(this);
        // It fills the columns left of the button, whose width it takes as given.
        grid->addWidget(status, at.row, 0, 1, std::max(at.column, 1), Qt::AlignVCenter);
        status->show();
        return;
    }
}

void RecordForm::showToolTip(std::size_t field) {
    QWidget* widget = widgets_[field];
    QString own = toolTips_[field];
    for (const QString& problem : problems_[field])
        own += QStringLiteral("\n⚠ ") + problem;
    widget->setToolTip(toolTipWithPreview(own, shownText(widget)));
    if (QPlainTextEdit* yaml = yamlBoxes_[field])
        yaml->setToolTip(toolTipWithPreview(own + kYamlFaceToolTip, yaml->toPlainText()));
}

void RecordForm::showLook(std::size_t field) {
    const bool problem = !problems_[field].isEmpty();
    const QString& style = problem && marked_[field] ? kProblemBesideNotFromFileStyle
                           : problem                 ? kProblemStyle
                           : marked_[field]          ? kNotFromFileStyle
                                                     : QString();
    QWidget* widget = widgets_[field];
    if (auto* box = qobject_cast<QComboBox*>(widget))
        box->lineEdit()->setStyleSheet(style);
    else if (kind_.fields[field].type != WidgetType::WriteButton)
        widget->setStyleSheet(style);
    if (QPlainTextEdit* yaml = yamlBoxes_[field])
        yaml->setStyleSheet(problem ? kProblemStyle : QString());
}

void RecordForm::markNotFromFile(const std::vector<std::size_t>& fields) {
    for (const std::size_t field : fields) {
        marked_[field] = true;
        toolTips_[field] = kNotFromFile;
        showToolTip(field);
        showLook(field);
    }
}

void RecordForm::unmark(std::size_t field) {
    if (!marked_[field])
        return;
    marked_[field] = false;
    toolTips_[field] = toolTipOf(field);
    showToolTip(field);
    showLook(field);
}

void RecordForm::showProblems(const std::vector<QStringList>& byField) {
    for (std::size_t field = 0; field < problems_.size(); ++field) {
        const QStringList& now = field < byField.size() ? byField[field] : QStringList();
        if (now == problems_[field])
            continue;
        problems_[field] = now;
        showToolTip(field);
        showLook(field);
    }
}

QString RecordForm::toolTipOf(std::size_t field) const {
    QString toolTip = keyToolTip(kind_.fields[field]);
    if (missing_[field])
        toolTip += toQt(messages::kMissingKey);
    return toolTip;
}

void RecordForm::showKeys(const std::vector<bool>* present) {
    for (std::size_t i = 0; i < kind_.fields.size(); ++i) {
        if (kind_.fields[i].type != WidgetType::LinesBox)
            continue;
        missing_[i] = present != nullptr && !(*present)[i];
        auto* box = static_cast<QPlainTextEdit*>(widgets_[i]);
        // The preview follows the text as it changes; only the key's line is new here.
        if (QString toolTip = toolTipOf(i); toolTip != toolTips_[i]) {
            toolTips_[i] = std::move(toolTip);
            showToolTip(i);
        }
        const QString placeholder = present == nullptr ? QString()
                                    : missing_[i]      ? toQt(messages::kMissingKey)
                                                       : toQt(messages::kEmptyListPlaceholder);
        if (placeholder == box->placeholderText())
            continue;
        box->setPlaceholderText(placeholder);
        if (box->document()->isEmpty())
            box->setPlainText(QString()); // the placeholder shows after a change of text only
    }
}

void RecordForm::clearMarks() {
    for (std::size_t field = 0; field < marked_.size(); ++field)
        unmark(field);
}

QPlainTextEdit* RecordForm::yamlBox(std::size_t field) {
    if (yamlBoxes_[field] != nullptr)
        return yamlBoxes_[field];
    QStackedWidget* stack = stacks_[field];
    QWidget* natural = widgets_[field];
    const bool lines = kind_.fields[field].type == WidgetType::LinesBox;
    QPlainTextEdit* box =
        lines ? new LinesEdit(stack, kind_.fields[field].layout.size) : new QPlainTextEdit(stack);
    box->setObjectName(natural->objectName() + QStringLiteral("Yaml"));
    box->setAccessibleName(natural->accessibleName() + QStringLiteral("（YAML）"));
    box->setToolTip(toolTips_[field] + kYamlFaceToolTip);
    box->setFont(fixedFont());
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    box->setTabChangesFocus(true);
    if (lines)
        static_cast<LinesEdit*>(box)->takeSizeOf(*natural);
    else
        box->setFixedSize(stack->size());
    stack->addWidget(box);
    yamlBoxes_[field] = box;
    connect(box, &QPlainTextEdit::textChanged, this, [this, field] {
        showToolTip(field);
        if (!applying_)
            emit edited(field);
    });
    if (keyFilter_ != nullptr) {
        box->installEventFilter(keyFilter_);
        box->setUndoRedoEnabled(false);
        ownMenu(box, field);
    }
    return box;
}

QWidget* RecordForm::create(const FieldSpec& field, const ChoiceModels& choices) {
    switch (field.type) {
    case WidgetType::LineField:
        return new QLineEdit(this);
    case WidgetType::ChoiceBox:
    case WidgetType::FileBox: {
        auto* box = new ChoiceBox(this);
        box->setChoices(choices.modelFor(field.choices));
        if (field.type == WidgetType::FileBox)
            connect(box, &QComboBox::activated, this, &RecordForm::filePicked);
        return box;
    }
    case WidgetType::DescriptionBox:
        return fixedBox(this, field.layout.size);
    case WidgetType::LinesBox: {
        QPlainTextEdit* box = new LinesEdit(this, field.layout.size);
        box->setLineWrapMode(QPlainTextEdit::NoWrap); // a line is an element
        box->setTabChangesFocus(true);
        const auto hide = [box] { hideLineAfterLastBreak(*box); };
        connect(box->document(), &QTextDocument::contentsChanged, box, hide);
        connect(box, &QPlainTextEdit::cursorPositionChanged, box, hide);
        return box;
    }
    case WidgetType::OtherKeys: {
        auto* box = new LinesEdit(this, field.layout.size);
        box->setFont(fixedFont());
        box->fitFont(); // its lines in this font
        box->setLineWrapMode(QPlainTextEdit::NoWrap);
        box->setTabChangesFocus(true);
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

QString RecordForm::textOf(std::size_t field) const {
    if (faces_[field] == Face::Yaml && yamlBoxes_[field] != nullptr)
        return yamlBoxes_[field]->toPlainText();
    QWidget* widget = widgets_[field];
    switch (kind_.fields[field].type) {
    case WidgetType::LineField:
        return static_cast<QLineEdit*>(widget)->text();
    case WidgetType::ChoiceBox:
    case WidgetType::FileBox:
        return static_cast<ChoiceBox*>(widget)->currentText();
    case WidgetType::LinesBox: {
        // The same lines whether or not the last one ends in a line break.
        QString text = static_cast<QPlainTextEdit*>(widget)->toPlainText();
        if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
            text += QLatin1Char('\n');
        return text;
    }
    case WidgetType::DescriptionBox:
    case WidgetType::OtherKeys:
        return static_cast<QPlainTextEdit*>(widget)->toPlainText();
    case WidgetType::WriteButton:
        break;
    }
    return {};
}

void RecordForm::setText(std::size_t field, const QString& text) {
    // A text box lays itself out again for every new text: leave one that
    // already shows it (after a save, most do).
    if (faces_[field] == Face::Yaml && yamlBoxes_[field] != nullptr) {
        if (yamlBoxes_[field]->toPlainText() != text)
            yamlBoxes_[field]->setPlainText(text);
        return;
    }
    QWidget* widget = widgets_[field];
    switch (kind_.fields[field].type) {
    case WidgetType::LineField:
        static_cast<QLineEdit*>(widget)->setText(text);
        break;
    case WidgetType::ChoiceBox:
    case WidgetType::FileBox:
        static_cast<ChoiceBox*>(widget)->setEditText(text);
        break;
    case WidgetType::DescriptionBox:
    case WidgetType::LinesBox:
    case WidgetType::OtherKeys: {
        auto* box = static_cast<QPlainTextEdit*>(widget);
        if (box->toPlainText() != text)
            box->setPlainText(text);
        break;
    }
    case WidgetType::WriteButton:
        break;
    }
}

FormTexts RecordForm::texts() const {
    FormTexts texts(kind_);
    for (std::size_t i = 0; i < kind_.fields.size(); ++i)
        texts.at(i) = fromQt(textOf(i));
    return texts;
}

QWidget* RecordForm::shownFace(std::size_t field) const {
    if (faces_[field] == Face::Yaml && yamlBoxes_[field] != nullptr)
        return yamlBoxes_[field];
    return widgets_[field];
}

void RecordForm::setFieldText(std::size_t field, const QString& text) {
    const QScopedValueRollback<bool> applying(applying_, true);
    setText(field, text);
}

std::vector<FieldShown> RecordForm::snapshot() const {
    std::vector<FieldShown> shown;
    for (std::size_t i = 0; i < kind_.fields.size(); ++i)
        if (kind_.fields[i].type != WidgetType::WriteButton)
            shown.push_back({i, faces_[i], fromQt(textOf(i))});
    return shown;
}

void RecordForm::ownMenu(QWidget* widget, std::size_t row) {
    // A box that opens what it names makes its menu itself.
    // A combo box's field has no menu of its own; the file box gets one.
    const Qt::ContextMenuPolicy policy = widget->contextMenuPolicy();
    const bool none = policy == Qt::NoContextMenu && kind_.fields[row].type != WidgetType::FileBox;
    if (none || (policy != Qt::DefaultContextMenu && policy != Qt::NoContextMenu))
        return;
    if (auto* text = qobject_cast<QPlainTextEdit*>(widget);
        text != nullptr && text->viewport()->contextMenuPolicy() != Qt::DefaultContextMenu)
        return;
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(widget, &QWidget::customContextMenuRequested, this,
            [this, widget, row](const QPoint& at) {
                QMenu* menu = nullptr;
                if (auto* line = qobject_cast<QLineEdit*>(widget))
                    menu = line->createStandardContextMenu();
                else if (auto* text = qobject_cast<QPlainTextEdit*>(widget))
                    menu = text->createStandardContextMenu();
                if (menu == nullptr)
                    return;
                emit menuMade(menu, row);
                menu->exec(widget->mapToGlobal(at));
                delete menu;
            });
}

void RecordForm::filterKeysWith(QObject* filter) {
    keyFilter_ = filter;
    const auto take = [this, filter](QWidget* widget, std::size_t row) {
        if (auto* box = qobject_cast<QComboBox*>(widget); box != nullptr && box->lineEdit()) {
            // The box may hold the focus itself and hand its keys to its text
            // field directly, past the field's filters.
            box->installEventFilter(filter);
            box->lineEdit()->installEventFilter(filter);
            ownMenu(box->lineEdit(), row);
        } else if (auto* text = qobject_cast<QPlainTextEdit*>(widget)) {
            text->installEventFilter(filter);
            text->setUndoRedoEnabled(false);
            ownMenu(text, row);
        } else if (widget != nullptr) {
            widget->installEventFilter(filter);
            if (qobject_cast<QLineEdit*>(widget) != nullptr)
                ownMenu(widget, row);
        }
    };
    for (std::size_t i = 0; i < widgets_.size(); ++i) {
        if (kind_.fields[i].type == WidgetType::WriteButton)
            continue;
        take(widgets_[i], i);
        if (yamlBoxes_[i] != nullptr)
            take(yamlBoxes_[i], i);
    }
}

void RecordForm::fill(const std::vector<FieldShown>& shown) {
    const QScopedValueRollback<bool> applying(applying_, true);
    for (const FieldShown& field : shown) {
        const WidgetType type = kind_.fields[field.field].type;
        if (field.choice && (type == WidgetType::ChoiceBox || type == WidgetType::FileBox)) {
            static_cast<ChoiceBox*>(widgets_[field.field])
                ->setCurrentIndex(static_cast<int>(*field.choice));
            continue;
        }
        if (QStackedWidget* stack = stacks_[field.field]) {
            faces_[field.field] = field.face;
            if (field.face == Face::Yaml)
                stack->setCurrentWidget(yamlBox(field.field));
            else
                stack->setCurrentWidget(widgets_[field.field]);
        }
        setText(field.field, toQt(field.text));
    }
}

} // namespace kestrune::ui
