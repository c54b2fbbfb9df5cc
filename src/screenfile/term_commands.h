// What the interpreter's commands do to its drawing, given the numbers the interpreter has read.
// The drawing is a document whose last ViewRows rows are the screen a caller's terminal shows;
// the cursor stands on that screen. Positions given here are screen positions; the cursor is
// reported in document positions. Where a terminal would scroll its screen, the document grows
// by a row instead and the screen moves down with it; at the document's limit the whole document
// scrolls up a row. Fills and scrolls take the attribute in force and leave the cursor where it is.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/base/cell.h"
#include "platform/base/document.h"

// True for the bytes that TermWriter::Write draws as characters: all but BEL, BS, LF and CR.
constexpr bool IsCharacter(std::uint8_t b) { return b != 7 && b != 8 && b != 10 && b != 13; }

class TermWriter {
 public:
  // Draws on doc with the cursor at the screen's upper-left corner in the given attribute; bell
  // rings for BEL (nothing rings when it is empty).
  TermWriter(Document& doc, std::function<void()> bell, std::uint8_t attr = 3);

  Document& document() const { return doc_; }
  // The cursor: its column, its document row, and its row on the screen.
  int X() const { return x_; }
  int Y() const { return y_; }
  int ScreenY() const { return y_ - ScreenTop() + 1; }
  // The document row of the screen's first row.
  int ScreenTop() const { return doc_.Rows() - ViewRows + 1; }

  // The attribute characters are written and areas cleared in.
  std::uint8_t Attr() const { return attr_; }
  void SetAttr(std::uint8_t attr) { attr_ = attr; }

  // One byte as a terminal's output takes it: BEL rings, BS moves one column left unless in
  // column 1, LF moves one row down (and to column 1 when line feeds return), CR to column 1; any
  // other byte is a character written at the cursor, which moves on, wrapping after the last
  // column to the next row.
  void Write(std::uint8_t b);
  void WriteText(std::string_view text);
  // Writes the bytes from p on as characters, straight into the document's rows, for as long as
  // isCharacter holds for them (it must not hold for BEL, BS, LF or CR); returns where it stopped.
  const std::uint8_t* WriteChars(const std::uint8_t* p, const std::uint8_t* end, const std::array<bool, 256>& isCharacter);
  // b pushed in at the cursor as a character; the rest of the row moves right (Avatar insert).
  void InsertChar(std::uint8_t b);
  // A tab: to column (column div 8 + 1) x 8, or a new line from column 72 on.
  void Tab();

  // Files whose lines end with a bare LF: each LF also returns to column 1.
  void SetLineFeedReturns(bool on) { lineFeedReturns_ = on; }

  // Moves the cursor by (cols, rows); a move that would leave the screen stops at its edge.
  void MoveBy(int cols, int rows);
  // Moves the cursor to screen position (col, row); a position off the screen stops at its edge.
  void MoveTo(int col, int row);

  void ClearToRowEnd();
  // ESC[J: 0 from the cursor to the screen's end, 1 from its start up to the cursor, 2 the whole
  // document; other modes do nothing.
  void EraseInDisplay(int mode);
  // ESC[K: 0 from the cursor to the row end, 1 from the row start up to the cursor, 2 the row.
  void EraseInLine(int mode);
  // The whole document blank and ViewRows tall again, the cursor home (ESC[2J, form feed).
  void ClearDocument();
  // n blanks inserted at the cursor (ESC[@), n cells deleted there (ESC[P).
  void InsertBlanks(int n);
  void DeleteCells(int n);
  // n blank rows inserted at the cursor row (ESC[L), n rows deleted there (ESC[M), within the
  // screen.
  void InsertRows(int n);
  void DeleteRows(int n);
  // The cursor cell plus the given number of further rows and columns get ch (^V^L, ^V^M).
  void FillAreaAtCursor(int rows, int cols, std::uint8_t ch);
  // A screen rectangle's contents move up or down n rows (^V^J, ^V^K).
  void ScrollArea(bool up, int x1, int y1, int x2, int y2, int n);

  // The input has ended: an empty last row that the document grew for with nothing written since
  // (the input's final line end, or the wrap after its last cell) is dropped, and a cursor on it
  // goes to column 1 of the row above.
  void Finish();

 private:
  Cell Blank() const { return Cell{' ', attr_}; }
  // LF: one row down; on the last row the document grows (or, at its limit, scrolls).
  void NewLine();

  Document& doc_;
  std::function<void()> bell_;
  int x_ = 1, y_ = 1;
  std::uint8_t attr_ = 3;
  bool lineFeedReturns_ = false;
  // Set when the document grew for the last row, with its version then.
  bool grew_ = false;
  std::uint64_t grownVersion_ = 0;
};
