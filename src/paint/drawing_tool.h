// The drawing tools at work: a button pressed over the drawing paints with the chosen tool until
// it is let go (a stroke, a shape that follows the pointer, a fill, a selection), and the
// keyboard's pixel cursor of Half blocks.
#pragma once
#include "platform/pc/console.h"

// True when the mouse's buttons work the chosen tool (any but Cursor) rather than the editor's
// click and menu.
bool ToolTakesMouse();
// Works the chosen tool from a button pressed over the drawing to its release; one change of the
// drawing for the whole of it. Nothing for a press outside the drawing.
void UseTool(const ConsoleEvent& press);
// Half blocks: the pixel cursor one pixel up or down (the cell's other half, or the next cell);
// false when the tool is another one (the cursor key then moves the cursor).
bool StepPixelCursor(bool up);
// Half blocks: Space paints the keyboard's pixel in the drawing's foreground colour; false when
// the tool is another one.
bool PaintPixelCursor();
