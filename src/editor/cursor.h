// The cursor commands: moving the editing cursor over the drawing, the view following it.
#pragma once

struct EditorContext;
#include "platform/toolkit/command_processor.h"

// The tab stops: the next multiple of 8 right of column x in a drawing cols wide, but never past
// its last column but one (at 80 columns: 79 from column 72 on), and the previous one left of it
// (1 from column 8 down).
int NextTabStop(int x, int cols);
int PreviousTabStop(int x);
// Moves the cursor from drawing cell (x, y) for the commands that only move it (Home, End, PgUp,
// PgDn, the arrows without line drawing, Tab, Shift-Tab, the left click, the view's scrolling);
// true when the code is one of them.
bool StepCursor(EditorContext& ed, CommandCode code, int x, int y);
// Carries out a cursor command (Enter, the arrows with their line drawing, and every command of
// StepCursor); true when the code is one of them.
bool MoveCursor(EditorContext& ed, CommandCode code);
