#include "area/area_commands.h"

#include <cstdint>

#include "area/marking.h"
#include "editor/colors.h"
#include "editor/screen_windows.h"
#include "dialog/prompts.h"
#include "editor/editor_context.h"
#include "platform/pc/console.h"
#include "platform/pc/mouse.h"

namespace {

// Writes a run of one character in an attribute from (x, y) of the drawing.
void PutRun(Document& doc, int x, int y, std::uint8_t ch, int count, const Ink& ink) {
  if (count > 0) doc.Fill(Rect{x, y, x + count - 1, y}, Inked(ch, ink));
}

// The frame characters of a character set: the first six of sets 1 to 4, set 1 for any other.
const ShortString& FrameSet(const EditorContext& ed) {
  std::uint16_t s = ed.CurrentSet;
  return ed.CharSetTable[s >= 1 && s <= 4 ? s : 1];
}

}  // namespace

// Alt-Z: blanks a marked area in CurrentAttr after the user says Yes.
void ClearArea(EditorContext& ed) {
  Rect a;
  if (!MarkArea(ed, a)) return;
  if (AskYesNo("[ Clear Area ]", true) != 1) return;
  HiddenPointer hidden;
  SelectEditWindow(ed);
  ed.Drawing->Fill(a, Inked(' ', CurrentInk(ed)));
}

// Alt-F: gives every cell of a marked area the attribute chosen in the colour grid.
void FillAreaAttr(EditorContext& ed) {
  Rect a;
  if (!MarkArea(ed, a)) return;
  HiddenPointer hidden;
  SelectEditWindow(ed);
  const Ink fill = PickInk(ed, 25, 6, CurrentInk(ed), "[ Attribute Fill ]");
  SelectEditWindow(ed);
  ed.Drawing->PaintInk(a, fill);
}

// Alt-E: draws a box on the edge cells of a marked area in the style of the current set.
void FrameArea(EditorContext& ed) {
  HiddenPointer hidden;
  Rect a;
  if (!MarkArea(ed, a)) return;
  SelectEditWindow(ed);
  Document& doc = *ed.Drawing;
  const Ink attr = CurrentInk(ed);
  const ShortString& set = FrameSet(ed);
  auto frameChar = [&set](int i) { return static_cast<std::uint8_t>(set[i]); };
  PutRun(doc, a.x1, a.y1, frameChar(0), 1, attr);
  PutRun(doc, a.x2, a.y1, frameChar(1), 1, attr);
  PutRun(doc, a.x1, a.y2, frameChar(2), 1, attr);
  PutRun(doc, a.x2, a.y2, frameChar(3), 1, attr);
  PutRun(doc, a.x1 + 1, a.y1, frameChar(4), a.Width() - 2, attr);
  PutRun(doc, a.x1 + 1, a.y2, frameChar(4), a.Width() - 2, attr);
  for (int y = a.y1 + 1; y <= a.y2 - 1; ++y) {
    PutRun(doc, a.x1, y, frameChar(5), 1, attr);
    PutRun(doc, a.x2, y, frameChar(5), 1, attr);
  }
}

// Alt-V: pushes the rows from the cursor's down by one and blanks the cursor's row; the drawing
// grows by a row, so nothing is pushed out. At the drawing's limit the bell rings instead.
void InsertLine(EditorContext& ed) {
  SelectEditWindow(ed);
  const Ink ink = CurrentInk(ed);
  HidePointer();
  Document& doc = *ed.Drawing;
  if (doc.Rows() == Document::MaxRows) {
    Bell();
    return;
  }
  doc.InsertRow(ed.View->CursorY(), Inked(' ', ink));
}

// Alt-Y: pulls the rows below the cursor up by one; the last row keeps its colours.
void DeleteLine(EditorContext& ed) {
  SelectEditWindow(ed);
  HidePointer();
  Document& doc = *ed.Drawing;
  const int y = ed.View->CursorY(), last = doc.Rows();
  std::span<const Cell> lastRow = doc.Row(last);
  const std::vector<Cell> kept(lastRow.begin(), lastRow.end());
  doc.ScrollUp(Rect{1, y, doc.Cols(), last}, 1, Cell{});
  std::span<Cell> bottom = doc.EditRow(last);
  for (int x = 0; x < doc.Cols(); ++x) bottom[x] = Inked(' ', InkOf(kept[x]));
}
