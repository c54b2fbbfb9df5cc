// The save commands: Alt-S writes a marked area, Alt-W the whole drawing to its file.
#pragma once

struct EditorContext;

// Asks for a name, an area and a start action, and writes the screen file (or says which cell its
// format cannot write, and writes none). An area that holds the whole drawing makes the file the
// drawing's current one.
void SaveScreen(EditorContext& ed);
// Alt-W: writes the whole drawing to its current file in the format its extension chooses; with
// no current file, asks for a name as the save command does.
void QuickSave(EditorContext& ed);
