// What the interpreter's commands do to its drawing, given the numbers the interpreter has read.
// The drawing is a canvas: positions are its own, row 1 its first row whatever a view shows. A
// position below the last row grows the drawing to it; a line end or a wrap on the last row grows
// it by a row, and only at the drawing's limit does the whole drawing scroll up a row. Fills,
// erases and scrolls take the attribute in force and leave the cursor where it is.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "platform/base/cell.h"
#include "platform/base/document.h"

// How rows come into the drawing and go at the end of the input. A screen file is drawn on a
// canvas: a row the drawing grows by is blank in the start attribute, and the rows at the end that
// the file only reached go. BBS colour codes are shown as a terminal with scrollback shows them
// (their writers count on it): a grown row is blank in the colour in force, and only a last row
// that nothing was written on goes.
enum class TermGrowth : std::uint8_t { Canvas, Scrollback };

class TermWriter {
 public:
  // Draws on doc with the cursor at its upper-left corner in the start attribute attr; bell rings
  // for BEL (nothing rings when it is empty). Nothing counts as written yet.
  TermWriter(Document& doc, std::function<void()> bell, std::uint8_t attr = 3, TermGrowth growth = TermGrowth::Canvas);

  Document& document() const { return doc_; }
  // The cursor: its column and its row.
  int X() const { return x_; }
  int Y() const { return y_; }

  // The attribute characters are written and areas cleared in (for exact colours, their nearest).
  std::uint8_t Attr() const { return ink_.attr; }
  void SetAttr(std::uint8_t attr) { ink_ = Ink{attr}; }
  // The colours characters are written and areas cleared in: an attribute or exact colours.
  const Ink& CurrentInk() const { return ink_; }
  void SetInk(const Ink& ink) { ink_ = ink; }

  // One byte as a terminal's output takes it (the teletype rule): BEL rings, BS moves one column
  // left, LF one row down (and to column 1 when line feeds return), CR to column 1; any other byte
  // is a character written at the cursor, which moves on, wrapping after the last column.
  void Write(std::uint8_t b);
  void WriteText(std::string_view text);
  // Every byte a character, straight into the drawing's rows, wrapping as Write does.
  void WriteChars(std::span<const std::uint8_t> chars);
  // b pushed in at the cursor as a character; the rest of the row moves right (Avatar insert).
  void InsertChar(std::uint8_t b);
  // A tab: to column (column div 8 + 1) x 8, or a new line from the row's last tab stop on
  // (column 72 of 80).
  void Tab();

  // Files whose lines end with a bare LF: each LF also returns to column 1.
  void SetLineFeedReturns(bool on) { lineFeedReturns_ = on; }

  // Moves the cursor by (cols, rows); up and left stop at row and column 1, right at the
  // drawing's width, down past the last row grows the drawing.
  void MoveBy(int cols, int rows);
  // Moves the cursor to (col, row): a column past the width stops at the last, a row below the
  // last grows the drawing to it (up to the limit).
  void MoveTo(int col, int row);

  void ClearToRowEnd();
  // ESC[J: 0 from the cursor to the drawing's end, 1 from its start up to the cursor, 2 the whole
  // document; other modes do nothing.
  void EraseInDisplay(int mode);
  // ESC[K: 0 from the cursor to the row end, 1 from the row start up to the cursor, 2 the row.
  void EraseInLine(int mode);
  // The whole document blank and ViewRows tall again, the cursor home, nothing written (ESC[2J,
  // form feed).
  void ClearDocument();
  // n blanks inserted at the cursor (ESC[@), n cells deleted there (ESC[P).
  void InsertBlanks(int n);
  void DeleteCells(int n);
  // n blank rows inserted at the cursor row (ESC[L), n rows deleted there (ESC[M), down to the
  // drawing's last row.
  void InsertRows(int n);
  void DeleteRows(int n);
  // The cursor cell plus the given number of further rows and columns get ch (^V^L, ^V^M).
  void FillAreaAtCursor(int rows, int cols, std::uint8_t ch);
  // A rectangle's contents move up or down n rows (^V^J, ^V^K).
  void ScrollArea(bool up, int x1, int y1, int x2, int y2, int n);

  // The input has ended. On a canvas the rows at the end that nothing was written on (only
  // reached, by line ends, wraps or moves) below both the last written row and the editing
  // window's height are dropped; a cursor left in them goes to column 1 of the row below the last
  // written row (the last row when that is the end). In scrollback only the last of them goes.
  void Finish();

 private:
  Cell Blank() const { return Inked(' ', ink_); }
  // A row the drawing grows by.
  Cell GrownBlank() const { return growth_ == TermGrowth::Canvas ? Cell{' ', startAttr_} : Blank(); }
  // LF: one row down; on the last row the drawing grows (or, at its limit, scrolls).
  bool NewLine();
  // Rows up to y were written on.
  void Wrote(int y) { lastWritten_ = std::max(lastWritten_, y); }
  // A teletype's surface over this writer.
  struct Surface;

  Document& doc_;
  std::function<void()> bell_;
  int x_ = 1, y_ = 1;
  Ink ink_{3};
  std::uint8_t startAttr_ = 3;
  TermGrowth growth_ = TermGrowth::Canvas;
  bool lineFeedReturns_ = false;
  int lastWritten_ = 0;
};
