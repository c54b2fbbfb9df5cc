#include "screenfile/term_commands.h"

#include <algorithm>

#include "screenfile/screen_primitives.h"

TermWriter::TermWriter(Document& doc, std::function<void()> bell, std::uint8_t attr)
    : doc_(doc), bell_(std::move(bell)), y_(ScreenTop()), attr_(attr) {}

void TermWriter::NewLine() {
  if (y_ < doc_.Rows()) {
    ++y_;
  } else if (doc_.AddRow(Blank())) {
    ++y_;
    grew_ = true;
    grownVersion_ = doc_.Version();
  } else {
    doc_.ScrollUp(doc_.Bounds(), 1, Blank());
  }
}

void TermWriter::Write(std::uint8_t b) {
  switch (b) {
    case 7:  // BEL: the bell; the cursor stays
      if (bell_) bell_();
      break;
    case 8:  // BS: one column left, nothing erased
      if (x_ > 1) --x_;
      break;
    case 10:  // LF: one row down
      if (lineFeedReturns_) x_ = 1;
      NewLine();
      break;
    case 13:  // CR: the first column
      x_ = 1;
      break;
    default:  // a character
      doc_.Put(x_, y_, Cell{b, attr_});
      if (++x_ > DrawingCols) {
        x_ = 1;
        NewLine();
      }
  }
}

void TermWriter::WriteText(std::string_view text) {
  for (char c : text) Write(static_cast<std::uint8_t>(c));
}

const std::uint8_t* TermWriter::WriteChars(const std::uint8_t* p, const std::uint8_t* end,
                                           const std::array<bool, 256>& isCharacter) {
  while (p != end && isCharacter[*p]) {
    // The rest of the cursor's row, taken only now that a character comes for it, so that no row
    // counts as changed before.
    Cell* const row = doc_.EditRow(y_).data();
    const std::uint8_t attr = attr_;
    int x = x_;
    std::uint8_t b = *p;
    do {
      row[x - 1] = Cell{b, attr};
      ++x;
      if (++p == end) break;
      b = *p;
    } while (x <= DrawingCols && isCharacter[b]);
    x_ = x;
    if (x_ > DrawingCols) {
      x_ = 1;
      NewLine();
    }
  }
  return p;
}

void TermWriter::InsertChar(std::uint8_t b) { doc_.InsertCells(x_, y_, DrawingCols, 1, Cell{b, attr_}); }

void TermWriter::Tab() {
  if (x_ > 71) {
    Write('\r');
    Write('\n');
  } else {
    x_ = (x_ / 8 + 1) * 8;
  }
}

void TermWriter::MoveBy(int cols, int rows) { MoveTo(x_ + cols, ScreenY() + rows); }

void TermWriter::MoveTo(int col, int row) {
  x_ = std::clamp(col, 1, DrawingCols);
  y_ = std::clamp(row, 1, ViewRows) + ScreenTop() - 1;
}

void TermWriter::ClearToRowEnd() { doc_.Fill(Rect{x_, y_, DrawingCols, y_}, Blank()); }

void TermWriter::EraseInDisplay(int mode) {
  const int row = ScreenY();
  switch (mode) {
    case 0:  // from the cursor to the end of the screen
      ClearToRowEnd();
      FillRegion(doc_, 1, row + 1, DrawingCols, ViewRows, Blank());
      break;
    case 1:  // the rows above and the row up to the cursor; the cursor cell stays
      FillRegion(doc_, 1, 1, DrawingCols, row - 1, Blank());
      FillRegion(doc_, 1, row, x_ - 1, row, Blank());
      break;
    case 2:  // the whole document, the cursor home
      ClearDocument();
      break;
    default:
      break;
  }
}

void TermWriter::EraseInLine(int mode) {
  switch (mode) {
    case 0:  // from the cursor to the row end
      ClearToRowEnd();
      break;
    case 1:  // from the row start up to the cursor; the cursor cell stays
      doc_.Fill(Rect{1, y_, x_ - 1, y_}, Blank());
      break;
    case 2:  // the whole row
      doc_.Fill(Rect{1, y_, DrawingCols, y_}, Blank());
      break;
    default:
      break;
  }
}

void TermWriter::ClearDocument() {
  doc_.Clear(ViewRows, Blank());
  x_ = 1;
  y_ = 1;
  grew_ = false;
}

void TermWriter::InsertBlanks(int n) { doc_.InsertCells(x_, y_, DrawingCols, n, Blank()); }
void TermWriter::DeleteCells(int n) { doc_.DeleteCells(x_, y_, DrawingCols, n, Blank()); }

void TermWriter::InsertRows(int n) { ScrollDownRegion(doc_, 1, ScreenY(), DrawingCols, ViewRows, n, Blank()); }
void TermWriter::DeleteRows(int n) { ScrollUpRegion(doc_, 1, ScreenY(), DrawingCols, ViewRows, n, Blank()); }

void TermWriter::FillAreaAtCursor(int rows, int cols, std::uint8_t ch) {
  const int row = ScreenY();
  FillRegion(doc_, x_, row, x_ + cols, row + rows, Cell{ch, attr_});
}

void TermWriter::ScrollArea(bool up, int x1, int y1, int x2, int y2, int n) {
  if (up) ScrollUpRegion(doc_, x1, y1, x2, y2, n, Blank());
  else ScrollDownRegion(doc_, x1, y1, x2, y2, n, Blank());
}

void TermWriter::Finish() {
  if (grew_ && doc_.Version() == grownVersion_) {
    const int last = doc_.Rows();
    doc_.Resize(last - 1, Blank());
    if (y_ == last) {
      y_ = last - 1;
      x_ = 1;
    }
  }
  grew_ = false;
}
