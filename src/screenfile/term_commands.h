// What the interpreter's commands do to the current window, given the numbers the interpreter
// has read. Positions are window positions; fills and scrolls take the output attribute and
// leave the cursor where it is.
#pragma once
#include <cstdint>
#include <string_view>

// Writes a byte at the cursor with CursorWrite; with Avatar insert on, the rest of the row is
// pushed right first (control bytes too are inserted as characters before CursorWrite acts).
void Emit(std::uint8_t b);
// A tab: to column (column div 8 + 1) x 8, or a new line from column 72 on.
void Tab();

// Moves the cursor by (cols, rows); a move that would leave the window is ignored.
void MoveCursorBy(int cols, int rows);
// Moves the cursor to (col, row); a position outside the window is ignored.
void MoveCursorTo(int col, int row);
void SaveCursorPosition();
// Back to the saved position; ignored while none has been saved.
void RestoreCursorPosition();

void ClearToRowEnd();
// ESC[J: 0 from the cursor to the end, 1 from the start up to the cursor, 2 all (in TermAttr).
void EraseInDisplay(int mode);
// ESC[K: 0 from the cursor to the row end, 1 from the row start up to the cursor, 2 the row.
void EraseInLine(int mode);
// n blanks inserted at the cursor (ESC[@), n cells deleted there (ESC[P).
void InsertBlanks(int n);
void DeleteCells(int n);
// n blank rows inserted at the cursor row (ESC[L), n rows deleted there (ESC[M).
void InsertRows(int n);
void DeleteRows(int n);

// An attribute after one SGR parameter.
std::uint8_t ApplySgr(std::uint8_t attr, std::uint8_t p);
// ^V^L and ^V^M: the output attribute becomes attr and the cursor cell plus the given number of
// further rows and columns get ch.
void FillAreaAtCursor(std::uint8_t attr, int rows, int cols, std::uint8_t ch);
// ^V^Y: the pattern written count times with CursorWrite.
void RepeatPattern(std::string_view pattern, int count);
