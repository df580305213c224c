#pragma once

#include <QObject>
#include <QString>

class QComboBox;

namespace kestrune::ui {

// On a drop-down box whose choices name the files of a list, asks for the
// named file to be opened: Ctrl+click or F12 in the box, or "打开 …" in its
// context menu. Where no panel edits that list, the menu's action is shown
// disabled with `unavailable` as its tooltip, and the keys do nothing.
class NamedBoxOpener : public QObject {
    Q_OBJECT
public:
    NamedBoxOpener(QComboBox* box, QString unavailable);

signals:
    void requested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showMenu(const QPoint& at);

    QComboBox* box_;
    QString unavailable_; // empty: the file can be opened
};

} // namespace kestrune::ui
