#pragma once

class QMenu;
class QUndoStack;

namespace kestrune::ui {

// Makes a field's standard context menu undo and redo the panel's steps,
// instead of the field's own edits, in the editor's words (撤销, 重做).
void useStepsInMenu(QMenu& menu, QUndoStack& steps);

} // namespace kestrune::ui
