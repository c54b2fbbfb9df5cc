// Line-drawing mode: the arrow keys leave joined box-drawing lines behind the cursor.
#pragma once

struct EditorContext;

enum class Direction { Left, Right, Up, Down };

// Draws the line character for cell (x, y) that the cursor leaves in the direction, while a line
// mode is on.
void DrawStep(EditorContext& ed, int x, int y, Direction direction);
