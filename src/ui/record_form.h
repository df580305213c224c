#pragma once

#include "form_texts.h"
#include "record_kind.h"
#include "record_session.h"

#include <QStringList>
#include <QWidget>

#include <cstddef>
#include <vector>

class QMenu;
class QPlainTextEdit;
class QStackedWidget;

namespace kestrune::ui {

class ChoiceBox;
class ChoiceModels;

// A record kind's form, built from its table: each row's label and widget in
// its grid cell with its paddings, in the table's order (which is also the
// keyboard focus order). Widgets carry the table's names as object names,
// their labels as accessible names and their keys in their tooltips (with,
// for a text that holds formatting codes, the text as the game shows it).
//
// In the forms of the kinds that keep every key of their files, each key's
// widget has a YAML box behind it (named like it, with "Yaml" added), shown
// instead of it for a value that the widget cannot hold.
class RecordForm : public QWidget {
    Q_OBJECT
public:
    RecordForm(const RecordKind& kind, const ChoiceModels& choices, QWidget* parent = nullptr);

    const RecordKind& kind() const { return kind_; }

    // The form's texts, as they stand, each from the face it shows.
    FormTexts texts() const;

    // Puts a load's results into the widgets, in order, each in its face.
    void fill(const std::vector<FieldShown>& shown);

    // Marks widgets that a load which stopped did not reach, with a tint and
    // a tooltip, until they are edited or the next load.
    void markNotFromFile(const std::vector<std::size_t>& fields);
    void clearMarks();
    bool isMarked(std::size_t field) const { return marked_[field]; }

    // Shows the check's findings on the widgets they concern, a list of
    // them per row of the table: a warning's tint, and each in the tooltip.
    void showProblems(const std::vector<QStringList>& byField);
    const QStringList& problemsOf(std::size_t field) const { return problems_[field]; }

    // Which keys the file loaded holds (`present`, a row of the table each),
    // said by the lines boxes: an empty list shows a placeholder of its own,
    // and a box whose key the file lacks says so in its placeholder and
    // tooltip. Nothing: no file was loaded.
    void showKeys(const std::vector<bool>* present);

    // The widget of a row (its natural face).
    QWidget* widget(std::size_t field) const { return widgets_[field]; }
    // The face a row shows now: its widget or its YAML box.
    QWidget* shownFace(std::size_t field) const;
    // A row's text as it stands, and a new one put in as a load would (not
    // heard as the user's edit).
    QString fieldText(std::size_t field) const { return textOf(field); }
    void setFieldText(std::size_t field, const QString& text);
    // Every row's text in its face, as fill() takes them back.
    std::vector<FieldShown> snapshot() const;
    // Puts `status` (the panel's lines under the form) in the write
    // button's row, left of it, where it takes no height of its own.
    void placeStatus(QWidget* status);
    // Gives `filter` the key events of every widget the user types in (the
    // panel's undo and redo keys), and leaves the widgets no undo of their own.
    void filterKeysWith(QObject* filter);
    ChoiceBox* fileBox() const;
    // Puts the focus in the first field after the file box, as after opening a file.
    void focusFirstField();
    // Puts the focus in a row's face with `text` selected where it shows it
    // (ASCII letters in either case).
    void focusText(std::size_t field, const QString& text);
    Face face(std::size_t field) const { return faces_[field]; }

signals:
    // The user changed the text of row `field`.
    void edited(std::size_t field);
    // The context menu of row `field` was made and is about to show.
    void menuMade(QMenu* menu, std::size_t field);
    // A name was picked from the file box's list (not typed).
    void filePicked();
    void writeRequested();
    // The file `name` that the box of row `field` names is to be opened.
    void openRequested(std::size_t field, const QString& name);

private:
    QWidget* create(const FieldSpec& field, const ChoiceModels& choices);
    // The YAML face of a row, made when first needed.
    QPlainTextEdit* yamlBox(std::size_t field);
    QString textOf(std::size_t field) const;
    void setText(std::size_t field, const QString& text);
    void unmark(std::size_t field);
    // The tint of a row's faces: not loaded, a problem, both or neither.
    void showLook(std::size_t field);
    QString toolTipOf(std::size_t field) const;
    void watchEdits(std::size_t field);
    // Makes a field's context menu here, for the panel to adjust it.
    void ownMenu(QWidget* widget, std::size_t field);
    // Sets the tooltips of a row's faces: its own, with a preview of its text.
    void showToolTip(std::size_t field);

    const RecordKind& kind_;
    std::vector<QWidget*> widgets_;       // one per row of the table
    std::vector<QStackedWidget*> stacks_; // the faces of a key's widget, or nullptr
    std::vector<QPlainTextEdit*> yamlBoxes_;
    std::vector<Face> faces_;
    std::vector<bool> marked_;
    std::vector<bool> missing_;         // the keys the file loaded lacks
    std::vector<QString> toolTips_;     // each row's own: its key's, or why it was not loaded
    std::vector<QStringList> problems_; // the check's findings about each row
    bool applying_ = false;             // changes made by a load, not by the user
    QObject* keyFilter_ = nullptr;
};

} // namespace kestrune::ui
