// The sizes of the screen and of the drawing, defined once.
#pragma once

// The original PC text screen, 80 columns by 25 rows: the least a terminal must have, and the
// frame in which pop-ups, menus and dialogs keep their place and size on a larger screen.
constexpr int ScreenCols = 80;
constexpr int ScreenRows = 25;
// The largest screen video memory takes from a terminal (a larger one shows it in its top-left
// corner): the editing window's save area, in the arena, stays within a fifth of it.
constexpr int MaxScreenCols = 400;
constexpr int MaxScreenRows = 150;

// The title line and the status line take the screen's first rows; the editing window, the view
// of the drawing, takes the rest (ViewRows of them on the original screen).
constexpr int StatusRows = 2;
constexpr int ViewTop = StatusRows + 1;            // screen row of the view's first row
constexpr int ViewRows = ScreenRows - StatusRows;  // 23

// A drawing has a width of its own, 80 columns when nothing says otherwise, up to 1,000 (the
// field's GUI editors' reach); it is as tall as it needs to be: never shorter than the original
// screen's editing window, never taller than the limit (four digits of the position field).
constexpr int DefaultDrawingCols = 80;
constexpr int MaxDrawingCols = 1000;
constexpr int MaxDrawingRows = 9999;
