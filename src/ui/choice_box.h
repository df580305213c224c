#pragma once

#include <QComboBox>

namespace kestrune::ui {

// An editable drop-down box that leaves what the user types alone: it never
// completes, never adds typed text to its choices, and changes its text only
// when a choice is picked from the open list. The mouse wheel, Return and
// the arrow keys, which would step through the choices and replace the text,
// do not: the arrow keys open the list instead. Its choices changing (a
// file removed on disk) does not change its text either.
class ChoiceBox : public QComboBox {
    Q_OBJECT
public:
    explicit ChoiceBox(QWidget* parent = nullptr);

    // Shows `choices` (not owned; shared with other boxes) and starts empty.
    void setChoices(QAbstractItemModel* choices);

    // The list opens on the name the box shows, where the list holds it.
    void showPopup() override;

protected:
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void keepText();
    void restoreText();

    QString kept_;
};

} // namespace kestrune::ui
