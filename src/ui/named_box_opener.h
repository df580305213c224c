#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QComboBox;
class QMenu;
class QPlainTextEdit;
class QPoint;
class QWidget;

namespace kestrune::ui {

// On a box whose text names files of a list, asks for the named file to be
// opened: Ctrl+click or F12 in the box, or "打开 …" in its context menu. A
// drop-down box names one file; a box of lines (a template's gems) one per
// line, the one at the cursor or the click. Where no panel edits that
// list, the menu's action is shown disabled with `unavailable` as its
// tooltip, and the keys do nothing.
class NamedBoxOpener : public QObject {
    Q_OBJECT
public:
    NamedBoxOpener(QComboBox* box, QString unavailable);
    NamedBoxOpener(QPlainTextEdit* lines, QString unavailable);

signals:
    void requested(const QString& name);
    // The context menu was made and is about to show.
    void menuMade(QMenu* menu);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The name at a point of the text (in `clicked`'s coordinates), or at
    // the cursor when none is given.
    using NameAt = std::function<QString(const QPoint*)>;
    NamedBoxOpener(QObject* owner, QWidget* clicked, NameAt nameAt,
                   std::function<QMenu*()> standardMenu, QString unavailable);
    void showMenu(const QPoint& at);
    void ask(const QString& name);

    QWidget* clicked_; // where a Ctrl+click and the context menu come
    NameAt nameAt_;
    std::function<QMenu*()> standardMenu_;
    QString unavailable_; // empty: the file can be opened
};

} // namespace kestrune::ui
