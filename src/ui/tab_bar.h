#pragma once

#include <QFrame>

class QButtonGroup;
class QPushButton;

namespace kestrune::ui {

// The bar of toggle buttons above the panels (`frame0`), one per editor tab
// in the order of editorTabs(). At start none
// is pressed; choosing one presses it, releases the others and reports its
// value, also when it was already pressed.
class TabBar : public QFrame {
    Q_OBJECT
public:
    explicit TabBar(QWidget* parent = nullptr);

    QPushButton* button(int value) const;

signals:
    void chosen(int value);

private:
    QButtonGroup* group_;
};

} // namespace kestrune::ui
