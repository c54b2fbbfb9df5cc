// The command reader of the area commands' own loops, shared by marking and copy and move.
#pragma once
#include "platform/toolkit/command_processor.h"

// Shows the cursor position, makes the editing window current and reads one command through
// the editor's key table.
CommandCode ReadAreaCommand();
// True when the mouse pointer stands on the editing cursor's cell.
bool PointerOnCursor();
// True when the mouse pointer stands inside the editing window.
bool PointerInEditWindow();
// The editing-window cell under the mouse pointer (meaningful when PointerInEditWindow).
int PointerCol();
int PointerRow();
