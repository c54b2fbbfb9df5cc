// The drawing tools at work: a button pressed over the drawing paints with the chosen tool until
// it is let go (a stroke, a shape that follows the pointer, a fill, a selection), and the
// keyboard's pixel cursor of Half blocks.
#pragma once
#include "platform/pc/console.h"
#include "platform/toolkit/command_processor.h"

struct EditorContext;

// True when the mouse's buttons work the chosen tool (any but Cursor) rather than the editor's
// click and menu.
bool ToolTakesMouse(const EditorContext& ed);
// Works the chosen tool from a button pressed over the drawing to its release; one change of the
// drawing for the whole of it. Nothing for a press outside the drawing.
void UseTool(EditorContext& ed, const ConsoleEvent& press);
// Half blocks: an arrow key moves the pixel cursor, Up and Down a pixel (the cell's other half,
// or the next cell), Left and Right a cell, drawing no lines; false for other tools and keys
// (the key then does what it always does).
bool MovePixelCursor(EditorContext& ed, CommandCode code);
// Half blocks: Space paints the keyboard's pixel in the drawing's foreground colour; false when
// the tool is another one.
bool PaintPixelCursor(EditorContext& ed);
