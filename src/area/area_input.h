// The command reader of the area commands' own loops, shared by marking and copy and move.
#pragma once

class DocumentView;
struct EditorContext;
#include "platform/toolkit/command_processor.h"

// Shows the cursor position, makes the editing window current and reads one command through
// the editor's key table.
CommandCode ReadAreaCommand(EditorContext& ed);
// True when the mouse pointer stands on the drawing cell of the editing cursor.
bool PointerOnCursor(const DocumentView& view);
