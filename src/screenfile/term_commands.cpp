#include "screenfile/term_commands.h"

#include "editor/state.h"
#include "platform/toolkit/window.h"
#include "screenfile/screen_primitives.h"

namespace {

// The PC colour of each ANSI colour number (red and blue change places).
constexpr std::uint8_t PcColor[8] = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr std::uint8_t Foreground = 0x07, Background = 0x70, Bright = 0x08, Blink = 0x80;

void WriteByte(std::uint8_t b) {
  const char c = static_cast<char>(b);
  CursorWrite(std::string_view(&c, 1));
}

}  // namespace

void Emit(std::uint8_t b) {
  if (State->Term.AvatarInsert) InsertCellAt(WhereX(), WhereY(), b);
  WriteByte(b);
}

void Tab() {
  if (WhereX() > 71) CursorWrite("\r\n");
  else GotoXY((WhereX() / 8 + 1) * 8, WhereY());
}

void MoveCursorBy(int cols, int rows) { GotoXY(WhereX() + cols, WhereY() + rows); }
void MoveCursorTo(int col, int row) { GotoXY(col, row); }

void SaveCursorPosition() {
  State->Term.SavedCol = static_cast<std::uint8_t>(WhereX());
  State->Term.SavedRow = static_cast<std::uint8_t>(WhereY());
}

void RestoreCursorPosition() {
  const TermEmulatorState& t = State->Term;
  if (t.SavedCol != 0 || t.SavedRow != 0) GotoXY(t.SavedCol, t.SavedRow);
}

void ClearToRowEnd() { FillRegion(WhereX(), WhereY(), Adapter.ScreenCols, WhereY(), ' '); }

void EraseInDisplay(int mode) {
  const int col = WhereX(), row = WhereY();
  switch (mode) {
    case 0:  // from the cursor to the end of the window
      ClearToRowEnd();
      FillRegion(1, row + 1, Adapter.ScreenCols, Adapter.ScreenRows, ' ');
      break;
    case 1:  // the rows above and the row up to the cursor; the cursor cell stays
      FillRegion(1, 1, Adapter.ScreenCols, row - 1, ' ');
      FillRegion(1, row, col - 1, row, ' ');
      break;
    case 2:  // the whole window in TermAttr, the cursor home
      SetOutputAttr(State->Term.TermAttr);
      ClrScr();
      break;
    default:
      break;
  }
}

void EraseInLine(int mode) {
  const int col = WhereX(), row = WhereY();
  switch (mode) {
    case 0:  // from the cursor to the row end
      ClearToRowEnd();
      break;
    case 1:  // from the row start up to the cursor; the cursor cell stays
      FillRegion(1, row, col - 1, row, ' ');
      break;
    case 2:  // the whole row
      FillRegion(1, row, Adapter.ScreenCols, row, ' ');
      break;
    default:
      break;
  }
}

void InsertBlanks(int n) {
  for (int i = 0; i < n; ++i) InsertCellAt(WhereX(), WhereY(), ' ');
}

void DeleteCells(int n) {
  for (int i = 0; i < n; ++i) DeleteCellAt(WhereX(), WhereY());
}

void InsertRows(int n) { ScrollDownRegion(1, WhereY(), Adapter.ScreenCols, Adapter.ScreenRows, n); }
void DeleteRows(int n) { ScrollUpRegion(1, WhereY(), Adapter.ScreenCols, Adapter.ScreenRows, n); }

std::uint8_t ApplySgr(std::uint8_t attr, std::uint8_t p) {
  const auto with = [](int a) { return static_cast<std::uint8_t>(a); };
  switch (p) {
    case 0:  // reset: light grey on black
      return 0x07;
    case 1:  // bright
      return with(attr | Bright);
    case 4:  // underline, which a colour screen shows as a blue foreground
      return with((attr & ~Foreground) | 1);
    case 5:  // blink
      return with(attr | Blink);
    case 7:  // reverse: foreground and background colours change places; bright and blink stay
      return with((attr & (Bright | Blink)) | (attr & Foreground) << 4 | (attr & Background) >> 4);
    case 8:  // concealed: black on black; bright and blink stay
      return with(attr & (Bright | Blink));
    default:
      break;
  }
  if (p >= 30 && p <= 37) return with((attr & ~Foreground) | PcColor[p - 30]);  // foreground colour
  if (p >= 40 && p <= 47) return with((attr & ~Background) | PcColor[p - 40] << 4);  // background colour
  return attr;
}

void FillAreaAtCursor(std::uint8_t attr, int rows, int cols, std::uint8_t ch) {
  SetOutputAttr(attr);
  const int x = WhereX(), y = WhereY();
  FillRegion(x, y, x + cols, y + rows, ch);
}

void RepeatPattern(std::string_view pattern, int count) {
  for (int i = 0; i < count; ++i) CursorWrite(pattern);
}
