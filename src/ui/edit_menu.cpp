#include "edit_menu.h"

#include "panel_words.h"
#include "qt_text.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QUndoStack>

namespace kestrune::ui {

namespace {

// A line field's menu names none of its actions: undo and redo come first.
QAction* actionOf(QMenu& menu, const char* name, int position) {
    const QList<QAction*> actions = menu.actions();
    for (QAction* action : actions)
        if (action->objectName() == QLatin1String(name))
            return action;
    if (actions.size() > position && !actions[position]->isSeparator() &&
        actions[position]->objectName().isEmpty())
        return actions[position];
    return nullptr;
}

void rewire(QAction* action, QString text, QKeySequence keys, bool enabled, QUndoStack& steps,
            void (QUndoStack::*step)()) {
    if (action == nullptr)
        return;
    QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
    QObject::connect(action, &QAction::triggered, &steps, step);
    action->setText(text + QLatin1Char('\t') + keys.toString(QKeySequence::NativeText));
    action->setEnabled(enabled);
}

} // namespace

void useStepsInMenu(QMenu& menu, QUndoStack& steps) {
    rewire(actionOf(menu, "edit-undo", 0),
           toQt(messages::undoAction(fromQt(steps.canUndo() ? steps.undoText() : QString()))),
           QKeySequence(QKeySequence::Undo), steps.canUndo(), steps, &QUndoStack::undo);
    rewire(actionOf(menu, "edit-redo", 1),
           toQt(messages::redoAction(fromQt(steps.canRedo() ? steps.redoText() : QString()))),
           QKeySequence(QKeySequence::Redo), steps.canRedo(), steps, &QUndoStack::redo);
}

} // namespace kestrune::ui
