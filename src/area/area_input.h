// The command reader of the area commands' own loops, shared by marking and copy and move.
#pragma once
#include "platform/toolkit/command_processor.h"

// Shows the cursor position, makes the editing window current and reads one command through
// the editor's key table.
CommandCode ReadAreaCommand();
// True when the mouse pointer stands on the drawing cell of the editing cursor.
bool PointerOnCursor();
