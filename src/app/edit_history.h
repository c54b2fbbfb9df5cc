// What watches every command for the drawing's sake: each change becomes a step of the undo
// history (typing on one row joined into one), and the title line shows the current file and
// whether the drawing has changes not saved. Undo and redo are commands of their own.
#pragma once
#include "app/commands.h"

// Starts the history with the drawing as it stands, as the current file's (empty for none), and
// watches every command from now on.
void StartEditHistory(std::string_view file);
void StopEditHistory();

// Alt-Backspace and Alt-N: the last step undone or redone, cells and cursor; the bell when there
// is none.
void UndoCommand();
void RedoCommand();
