/*
 * Carries out terminal output on a document through one cursor, one ink and a high-water mark of
 * the rows written. Single bytes go through the shared teletype routine, which acts back on the
 * writer through a small surface adapter; runs of plain characters bypass it and fill rows
 * directly. Both paths advance lines by the same step, which grows or scrolls the document.
 * Writing and partial erasing raise the mark, a full clear resets it and cursor moves leave it
 * alone; the closing trim relies on that difference.
 */
#include "screenfile/term_commands.h"

#include <algorithm>

#include "platform/base/teletype.h"
#include "screenfile/screen_primitives.h"

namespace {
constexpr int TabWidth = 8;
}  // namespace

struct TermWriter::Surface {
  TermWriter& w;
  // A reference, so a column the teletype routine sets is at once the writer's own cursor column.
  int& x = w.x_;
  int Left() const { return 1; }
  int Right() const { return w.doc_.Cols(); }
  void Ring() {
    if (w.bell_) w.bell_();
  }
  void Put(std::uint8_t b) {
    w.doc_.Put(x, w.y_, Inked(b, w.ink_));
    w.Wrote(w.y_);
  }
  bool NewLine() {
    if (w.lineFeedReturns_) x = 1;
    return w.NewLine();
  }
};

TermWriter::TermWriter(Document& doc, std::function<void()> bell, std::uint8_t attr, TermGrowth growth)
    : doc_(doc), bell_(std::move(bell)), ink_(attr), startAttr_(attr), growth_(growth) {}

bool TermWriter::NewLine() {
  if (y_ < doc_.Rows()) {
    ++y_;
  } else if (doc_.AddRow(GrownBlank())) {
    ++y_;
  } else {
    doc_.ScrollUp(doc_.Bounds(), 1, GrownBlank());
    // After a scroll the cursor stays on the last row, and every row counts as written, so Finish
    // drops none.
    lastWritten_ = doc_.Rows();
  }
  return true;
}

void TermWriter::Write(std::uint8_t b) {
  Surface surface{*this};
  TeletypeWrite(surface, b);
}

void TermWriter::WriteText(std::string_view text) {
  Surface surface{*this};
  for (char c : text) TeletypeWrite(surface, static_cast<std::uint8_t>(c));
}

void TermWriter::WriteChars(std::span<const std::uint8_t> chars) {
  const std::uint8_t* p = chars.data();
  const std::uint8_t* const end = p + chars.size();
  const int cols = doc_.Cols();
  while (p != end) {
    // The rest of the cursor's row, taken only now that a character comes for it, so that no row
    // counts as changed before.
    Cell* const row = doc_.EditRow(y_).data();
    // With the cursor at column 75 of 80 at most 6 characters fit; x_ never exceeds the width
    // here, so each pass takes at least one.
    const std::ptrdiff_t n = std::min<std::ptrdiff_t>(end - p, cols - x_ + 1);
    std::transform(p, p + n, row + x_ - 1, [ink = ink_](std::uint8_t ch) { return Inked(ch, ink); });
    p += n;
    x_ += static_cast<int>(n);
    Wrote(y_);
    // The wrap comes as soon as the last column is filled, so text ending exactly there may
    // already have grown the drawing by an unwritten row.
    if (x_ > cols) {
      x_ = 1;
      NewLine();
    }
  }
}

void TermWriter::InsertChar(std::uint8_t b) {
  doc_.InsertCells(x_, y_, doc_.Cols(), 1, Inked(b, ink_));
  Wrote(y_);
}

void TermWriter::Tab() {
  // From column 7 the next stop is 8, from column 8 it is 16.
  const int next = (x_ / TabWidth + 1) * TabWidth;
  if (next >= doc_.Cols()) {
    Write('\r');
    Write('\n');
  } else {
    x_ = next;
  }
}

void TermWriter::MoveBy(int cols, int rows) { MoveTo(x_ + cols, y_ + rows); }

void TermWriter::MoveTo(int col, int row) {
  x_ = std::clamp(col, 1, doc_.Cols());
  y_ = std::clamp(row, 1, Document::MaxRows);
  // Wrote is not called, so rows gained by a move alone can still be trimmed by Finish.
  if (y_ > doc_.Rows()) doc_.Resize(y_, GrownBlank());
}

void TermWriter::ClearToRowEnd() {
  doc_.Fill(Rect{x_, y_, doc_.Cols(), y_}, Blank());
  Wrote(y_);
}

void TermWriter::EraseInDisplay(int mode) {
  switch (mode) {
    case 0:  // from the cursor to the end of the drawing
      ClearToRowEnd();
      FillRegion(doc_, 1, y_ + 1, doc_.Cols(), doc_.Rows(), Blank());
      // Blanked rows count as written too, down to the last.
      Wrote(doc_.Rows());
      break;
    case 1:  // the rows above and the row up to the cursor; the cursor cell stays
      FillRegion(doc_, 1, 1, doc_.Cols(), y_ - 1, Blank());
      FillRegion(doc_, 1, y_, x_ - 1, y_, Blank());
      Wrote(y_);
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
      Wrote(y_);
      break;
    case 2:  // the whole row
      doc_.Fill(Rect{1, y_, doc_.Cols(), y_}, Blank());
      Wrote(y_);
      break;
    default:
      break;
  }
}

void TermWriter::ClearDocument() {
  doc_.Clear(ViewRows, Blank());
  x_ = 1;
  y_ = 1;
  lastWritten_ = 0;
}

void TermWriter::InsertBlanks(int n) {
  doc_.InsertCells(x_, y_, doc_.Cols(), n, Blank());
  Wrote(y_);
}
void TermWriter::DeleteCells(int n) {
  doc_.DeleteCells(x_, y_, doc_.Cols(), n, Blank());
  Wrote(y_);
}

void TermWriter::InsertRows(int n) {
  ScrollDownRegion(doc_, 1, y_, doc_.Cols(), doc_.Rows(), n, Blank());
  Wrote(doc_.Rows());
}
void TermWriter::DeleteRows(int n) {
  ScrollUpRegion(doc_, 1, y_, doc_.Cols(), doc_.Rows(), n, Blank());
  Wrote(doc_.Rows());
}

void TermWriter::FillAreaAtCursor(int rows, int cols, std::uint8_t ch) {
  // Both corners are included: cols = 4 at column 10 covers columns 10 to 14.
  const Rect area = DrawingArea(doc_, x_, y_, x_ + cols, y_ + rows);
  doc_.Fill(area, Inked(ch, ink_));
  if (!area.Empty()) Wrote(area.y2);
}

void TermWriter::ScrollArea(bool up, int x1, int y1, int x2, int y2, int n) {
  const Rect area = DrawingArea(doc_, x1, y1, x2, y2);
  if (area.Empty()) return;
  if (up) doc_.ScrollUp(area, n, Blank());
  else doc_.ScrollDown(area, n, Blank());
  Wrote(area.y2);
}

void TermWriter::Finish() {
  const bool canvas = growth_ == TermGrowth::Canvas;
  // With 60 rows and row 30 the last written, scrollback keeps 59; a canvas keeps 30, or ViewRows
  // if that is more.
  const int keep = std::max({lastWritten_, ViewRows, canvas ? 0 : doc_.Rows() - 1});
  if (keep >= doc_.Rows()) return;
  if (y_ > keep) {
    y_ = canvas ? std::min(lastWritten_ + 1, keep) : keep;
    x_ = 1;
  }
  doc_.Resize(keep, Blank());
}
