#include "paint/drawing_tool.h"

#include <algorithm>
#include <vector>

#include "editor/command_codes.h"
#include "editor/cursor.h"
#include "editor/drawing_tools.h"
#include "editor/line_drawing.h"
#include "editor/screen_windows.h"
#include "editor/editor_context.h"
#include "paint/flood_fill.h"
#include "paint/half_blocks.h"
#include "paint/raster.h"
#include "platform/base/geometry.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/keys.h"

namespace {

Tool Chosen(const EditorContext& ed) { return ed.tools.tool; }
bool Ice(const EditorContext& ed) { return ed.Info->iceColors; }
std::uint8_t DrawingAttr(EditorContext& ed) {
  SelectEditWindow(ed);
  return CurrentAttr(ed);
}
// The drawing colour as the brush, the colourizer and the fill give it to cells: exact colours
// where they were chosen. Half-block pixels keep to the palette's.
Ink DrawingInk(EditorContext& ed) {
  SelectEditWindow(ed);
  return CurrentInk(ed);
}
// The drawing's foreground colour, and its background (bright only in iCE colours).
int ForegroundColor(EditorContext& ed) { return DrawingAttr(ed) & 0x0F; }
int BackgroundColor(EditorContext& ed) { return Ice(ed) ? DrawingAttr(ed) >> 4 : (DrawingAttr(ed) >> 4) & 7; }

// Where a mouse event points on the drawing, kept within the editing window and the drawing (a
// drag may go past them): the cell, and in pixels (two a cell) the pixel, whose half is the
// one under the pointer where the terminal reports it, else the upper one.
struct DrawingSpot {
  GridPoint cell, pixel;
  bool halfKnown = false;
};
bool SpotOf(const DocumentView& view, const ConsoleEvent& e, DrawingSpot& spot) {
  const int screenY = std::clamp(e.y, ViewTop, Video.Rows());
  const int screenX = std::clamp(e.x, 1, std::min(Video.Cols(), view.Doc().Cols() - view.Left() + 1));
  int x = 0, y = 0;
  if (!view.CellAt(screenX, screenY, x, y) || !view.Doc().Contains(x, y)) return false;
  const int half = e.Half();
  spot.cell = {x, y};
  spot.halfKnown = half >= 0 && screenY == e.y;
  spot.pixel = {x, 2 * y - 1 + (spot.halfKnown ? half : UpperHalf)};
  return true;
}

// A key, or a press (its release lost), ends a drag; the editor then takes it as it comes.
bool Interrupts(const ConsoleEvent& e) { return e.kind == ConsoleEvent::KeyPress || e.kind == ConsoleEvent::MouseButton; }

// The cells a tool changed while its preview is shown, so that the next one starts from the
// drawing as it was.
class Journal {
 public:
  // A journal that remembers nothing: what is put there stays.
  static Journal Kept(Document& doc) { return Journal(doc, false); }
  explicit Journal(Document& doc) : doc_(doc) {}

  // Puts a cell, remembering the one it covers.
  void Put(int x, int y, Cell c) {
    Document& doc = doc_;
    if (!doc.Contains(x, y)) return;
    Keep(x, y);
    doc.Put(x, y, c);
  }
  // Remembers a cell something else is about to change.
  void Keep(int x, int y) {
    const Document& doc = doc_;
    if (remember_ && doc.Contains(x, y)) saved_.push_back({{x, y}, doc.At(x, y)});
  }
  // Gives back every cell changed since the last Undo.
  void Undo() {
    Document& doc = doc_;
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) doc.Put(it->at.x, it->at.y, it->cell);
    saved_.clear();
  }

 private:
  struct Saved {
    GridPoint at;
    Cell cell;
  };
  Journal(Document& doc, bool remember) : doc_(doc), remember_(remember) {}
  Document& doc_;
  bool remember_ = true;
  std::vector<Saved> saved_;
};

// Paints pixel p (column, row of half cells) in a colour.
void PutPixel(Journal& j, const Document& doc, GridPoint p, int color, bool ice) {
  const int y = (p.y + 1) / 2;
  if (!doc.Contains(p.x, y)) return;
  j.Put(p.x, y, WithPixel(doc.At(p.x, y), (p.y - 1) % 2, color, ice));
}

// What one point of a stroke or shape puts there, by tool and button.
struct Paint {
  EditorContext& ed;
  Tool tool;
  bool right;       // the right button: blanks, or the background colour in pixels
  bool pixels;      // paints half-block pixels
  bool wholeCells;  // in pixels where the terminal does not say which half: points are cells, both halves painted
  Ink ink;

  // Where a spot is in the points this paint takes.
  GridPoint PointOf(const DrawingSpot& spot) const { return pixels && !wholeCells ? spot.pixel : spot.cell; }

  void At(Journal& j, GridPoint p) const {
    if (pixels) {
      const bool ice = Ice(ed);
      const std::uint8_t attr = ink.attr;
      const int color = right ? (ice ? attr >> 4 : (attr >> 4) & 7) : attr & 0x0F;
      if (!wholeCells) return PutPixel(j, *ed.Drawing, p, color, ice);
      PutPixel(j, *ed.Drawing, {p.x, 2 * p.y - 1}, color, ice);
      PutPixel(j, *ed.Drawing, {p.x, 2 * p.y}, color, ice);
      return;
    }
    const Document& doc = *ed.Drawing;
    if (!doc.Contains(p.x, p.y)) return;
    if (tool == Tool::Colourizer) j.Put(p.x, p.y, Inked(doc.At(p.x, p.y).ch, ink));
    else j.Put(p.x, p.y, Inked(right ? std::uint8_t{' '} : ed.tools.brush, ink));
  }
};

// The paint of a press with the chosen tool, in pixels or not.
Paint PaintOf(EditorContext& ed, const ConsoleEvent& press, const DrawingSpot& start, bool pixels) {
  return Paint{ed, Chosen(ed), press.key == Key::MouseRight, pixels, pixels && !start.halfKnown, DrawingInk(ed)};
}

// A freehand stroke: every cell (or pixel) the pointer passes, the line between two reports
// included, until the button is let go.
void Stroke(EditorContext& ed, const ConsoleEvent& press, const DrawingSpot& start) {
  const Paint paint = PaintOf(ed, press, start, Chosen(ed) == Tool::HalfBlocks);
  Journal journal = Journal::Kept(*ed.Drawing);
  GridPoint last = paint.PointOf(start);
  paint.At(journal, last);
  for (;;) {
    const ConsoleEvent e = ReadConsoleEvent();
    if (Interrupts(e)) return UnreadEvent(e);
    if (e.kind == ConsoleEvent::MouseRelease || (e.kind == ConsoleEvent::MouseMove && e.buttons == 0)) return;
    DrawingSpot spot;
    if (e.kind != ConsoleEvent::MouseMove || !SpotOf(*ed.View, e, spot)) continue;
    const GridPoint to = paint.PointOf(spot);
    const std::vector<GridPoint> line = LinePoints(last, to);
    for (std::size_t i = 1; i < line.size(); ++i) paint.At(journal, line[i]);
    last = to;
  }
}

// The direction of a step from one cell to the next of a line.
Direction StepDirection(GridPoint from, GridPoint to) {
  if (to.x > from.x) return Direction::Right;
  if (to.x < from.x) return Direction::Left;
  return to.y > from.y ? Direction::Down : Direction::Up;
}

// A line of the line-drawing mode: each cell joined to the next as the cursor keys leave it.
void DrawJoinedLine(EditorContext& ed, Journal& j, GridPoint a, GridPoint b) {
  const std::vector<GridPoint> cells = RookLinePoints(a, b);
  for (const GridPoint& p : cells) j.Keep(p.x, p.y);
  for (std::size_t i = 0; i + 1 < cells.size(); ++i) DrawStep(ed, cells[i].x, cells[i].y, StepDirection(cells[i], cells[i + 1]));
  // The last cell joins the one before it, as if the cursor went back.
  const GridPoint last = cells.back();
  const GridPoint before = cells.size() > 1 ? cells[cells.size() - 2] : GridPoint{last.x - 1, last.y};
  DrawStep(ed, last.x, last.y, StepDirection(last, before));
}

// The shape of the chosen tool from a to b, drawn with paint.
void DrawShape(Journal& j, const Paint& paint, GridPoint a, GridPoint b, bool filled) {
  const EditorContext& ed = paint.ed;
  const bool lineMode = ed.DrawMode >= 1 && ed.DrawMode <= 4;
  std::vector<GridPoint> points;
  switch (Chosen(ed)) {
    case Tool::Line:
      if (lineMode && !paint.pixels && !paint.right) return DrawJoinedLine(paint.ed, j, a, b);
      points = LinePoints(a, b);
      break;
    case Tool::Rectangle: points = RectanglePoints(a, b, filled); break;
    default: points = EllipsePoints(a, b, filled); break;
  }
  for (const GridPoint& p : points) paint.At(j, p);
}

// A shape from the press to the release, shown as it follows the pointer; Shift fills it.
void Shape(EditorContext& ed, const ConsoleEvent& press, const DrawingSpot& start) {
  const Paint paint = PaintOf(ed, press, start, ed.tools.pixels);
  const GridPoint from = paint.PointOf(start);
  GridPoint to = from;
  bool filled = press.shift;
  Journal preview(*ed.Drawing);
  DrawShape(preview, paint, from, to, filled);
  for (;;) {
    const ConsoleEvent e = ReadConsoleEvent();
    if (Interrupts(e)) return UnreadEvent(e);  // the shape stays as shown
    if (e.kind != ConsoleEvent::MouseMove && e.kind != ConsoleEvent::MouseRelease) continue;
    DrawingSpot spot;
    if (SpotOf(*ed.View, e, spot)) to = paint.PointOf(spot);
    filled = press.shift || e.shift;
    preview.Undo();
    const bool released = e.kind == ConsoleEvent::MouseRelease || e.buttons == 0;
    Journal kept = Journal::Kept(*ed.Drawing);
    DrawShape(released ? kept : preview, paint, from, to, filled);
    if (released) return;
  }
}

// Fills the region under the click: cells of the clicked cell's character and colour, or in
// pixels the pixels of the clicked one's colour.
void Fill(EditorContext& ed, const ConsoleEvent& press, const DrawingSpot& at) {
  Document& doc = *ed.Drawing;
  const bool right = press.key == Key::MouseRight;
  if (!ed.tools.pixels) {
    FillCells(doc, at.cell.x, at.cell.y, Inked(right ? std::uint8_t{' '} : ed.tools.brush, DrawingInk(ed)));
    return;
  }
  const bool ice = Ice(ed);
  const int color = right ? BackgroundColor(ed) : ForegroundColor(ed);
  auto pixelColor = [&doc, ice](int x, int y) { return PixelColor(doc.At(x, (y + 1) / 2), (y - 1) % 2, ice); };
  const int target = pixelColor(at.pixel.x, at.pixel.y);
  if (target == color) return;
  // The region is found on the drawing as it is, then painted: painting a pixel can change how
  // its cell shows the other one.
  const int width = doc.Cols(), height = doc.Rows() * 2;
  std::vector<bool> region(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), false);
  auto index = [width](int x, int y) { return static_cast<std::size_t>(y - 1) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x - 1); };
  int top = at.pixel.y, bottom = at.pixel.y;
  FloodRegion(
      width, height, at.pixel, [&](int x, int y) { return pixelColor(x, y) == target; },
      [&](int x, int y) {
        region[index(x, y)] = true;
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      });
  Journal kept = Journal::Kept(doc);
  for (int y = top; y <= bottom; ++y)
    for (int x = 1; x <= width; ++x)
      if (region[index(x, y)]) PutPixel(kept, doc, {x, y}, color, ice);
}

// The rectangle with corners a and b, its corners sorted.
Rect Between(GridPoint a, GridPoint b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// A selection dragged from the press to the release, shown as marking shows it; it waits for
// the next area command.
void Select(EditorContext& ed, const DrawingSpot& start) {
  DrawingTools& tools = ed.tools;
  DocumentView& view = *ed.View;
  Rect r = Between(start.cell, start.cell);
  for (;;) {
    view.Highlight(&r);
    const ConsoleEvent e = ReadConsoleEvent();
    if (Interrupts(e)) {
      UnreadEvent(e);
      break;
    }
    if (e.kind != ConsoleEvent::MouseMove && e.kind != ConsoleEvent::MouseRelease) continue;
    DrawingSpot spot;
    if (SpotOf(view, e, spot)) r = Between(start.cell, spot.cell);
    if (e.kind == ConsoleEvent::MouseRelease || e.buttons == 0) break;
  }
  tools.selected = true;
  tools.selection = r;
  view.Highlight(&r);
}

}  // namespace

bool ToolTakesMouse(const EditorContext& ed) { return ed.tools.tool != Tool::Cursor; }

void UseTool(EditorContext& ed, const ConsoleEvent& press) {
  DrawingSpot start;
  if (!SpotOf(*ed.View, press, start) || press.y < ViewTop) return;
  switch (Chosen(ed)) {
    case Tool::Cursor: break;
    case Tool::Brush: case Tool::Colourizer: case Tool::HalfBlocks: Stroke(ed, press, start); break;
    case Tool::Line: case Tool::Rectangle: case Tool::Ellipse: Shape(ed, press, start); break;
    case Tool::Fill: Fill(ed, press, start); break;
    case Tool::Select:
      DropToolSelection(ed);
      Select(ed, start);
      break;
  }
}

bool MovePixelCursor(EditorContext& ed, CommandCode code) {
  DrawingTools& tools = ed.tools;
  const bool vertical = code == Cmd::Up || code == Cmd::Down;
  if (tools.tool != Tool::HalfBlocks || !(vertical || code == Cmd::Left || code == Cmd::Right)) return false;
  DocumentView& view = *ed.View;
  const int x = view.CursorX(), y = view.CursorY();
  const bool up = code == Cmd::Up;
  if (!vertical) StepCursor(ed, code, x, y);
  else if (up && tools.pixelHalf == LowerHalf) tools.pixelHalf = UpperHalf;
  else if (!up && tools.pixelHalf == UpperHalf) tools.pixelHalf = LowerHalf;
  else if (view.GotoCell(x, up ? y - 1 : y + 1)) tools.pixelHalf = up ? LowerHalf : UpperHalf;
  return true;
}

bool PaintPixelCursor(EditorContext& ed) {
  const DrawingTools& tools = ed.tools;
  if (tools.tool != Tool::HalfBlocks) return false;
  const DocumentView& view = *ed.View;
  Journal kept = Journal::Kept(*ed.Drawing);
  PutPixel(kept, *ed.Drawing, {view.CursorX(), 2 * view.CursorY() - 1 + tools.pixelHalf}, ForegroundColor(ed), Ice(ed));
  return true;
}
