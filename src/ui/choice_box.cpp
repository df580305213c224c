#include "choice_box.h"

#include "name_models.h"
#include "selection_style.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QSignalBlocker>
#include <QWheelEvent>

namespace kestrune::ui {

namespace {

// The width the toolkit gives an empty box, whatever its choices hold, so
// that a long name cannot push the form out of the window.
constexpr int kContentsLength = 14;

// A box made editable gives its text field a completer of its own, with a
// model of its own, unless the field has one: this one, which no box keeps.
QCompleter* placeholderCompleter() {
    static QPointer<QCompleter> completer;
    if (completer.isNull())
        completer = new QCompleter(QCoreApplication::instance());
    return completer;
}

} // namespace

ChoiceBox::ChoiceBox(QWidget* parent) : QComboBox(parent) {
    // What setEditable(true) does, but for the default completer, which
    // costs more than the rest of the box and would be dropped at once.
    auto* text = new QLineEdit(this);
    text->setPalette(palette());
    text->setCompleter(placeholderCompleter());
    setLineEdit(text);
    setCompleter(nullptr);
    if (!testAttribute(Qt::WA_Resized))
        adjustSize();
    setInsertPolicy(QComboBox::NoInsert);
    setDuplicatesEnabled(true);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(kContentsLength);
    // Uniform rows let the list show many thousands of names without
    // measuring each of them.
    auto* list = new QListView(this);
    list->setUniformItemSizes(true);
    showSelectionInHighlight(list);
    setView(list);
    // QComboBox picks the choice matching the typed text, replacing the text
    // and reporting it as activated, when Return is pressed and when the text
    // field loses focus. Typing must never load a file or change its text.
    disconnect(lineEdit(), &QLineEdit::returnPressed, this, nullptr);
    disconnect(lineEdit(), &QLineEdit::editingFinished, this, nullptr);
}

void ChoiceBox::setChoices(QAbstractItemModel* choices) {
    setModel(choices);
    setCurrentIndex(-1);
    clearEditText();
    if (choices == nullptr)
        return;
    // QComboBox moves to another choice, and shows its text, when the choice
    // it is at goes or the list is reset; these run after its own handlers.
    connect(choices, &QAbstractItemModel::rowsAboutToBeRemoved, this, &ChoiceBox::keepText);
    connect(choices, &QAbstractItemModel::rowsRemoved, this, &ChoiceBox::restoreText);
    connect(choices, &QAbstractItemModel::modelAboutToBeReset, this, &ChoiceBox::keepText);
    connect(choices, &QAbstractItemModel::modelReset, this, &ChoiceBox::restoreText);
}

void ChoiceBox::keepText() {
    kept_ = currentText();
}

void ChoiceBox::restoreText() {
    if (currentText() == kept_)
        return;
    setCurrentIndex(-1);
    setEditText(kept_);
}

void ChoiceBox::showPopup() {
    if (const auto* names = dynamic_cast<const NameSource*>(model())) {
        const auto row = rowOfName(*names, currentText());
        if (row && static_cast<int>(*row) != currentIndex()) {
            // Where the list opens, not a pick: the text stays, no one hears of it.
            const QString text = currentText();
            const QSignalBlocker quiet(this);
            setCurrentIndex(static_cast<int>(*row));
            setEditText(text);
        }
    }
    QComboBox::showPopup();
}

void ChoiceBox::wheelEvent(QWheelEvent* event) {
    event->ignore();
}

void ChoiceBox::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (!(event->modifiers() & Qt::ControlModifier)) {
            showPopup();
            event->accept();
            return;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        return;
    default:
        break;
    }
    QComboBox::keyPressEvent(event);
}

} // namespace kestrune::ui
