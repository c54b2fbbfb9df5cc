/*
 * Builds, reads, writes and compares whole drawings for the area tests, and queues the keys that
 * mark a rectangle. Prepare, CallMarkArea and the key helpers just add to the console's script, so
 * their effects come when the test calls Run, in the order they were queued. Composed works out
 * the expected result from plain drawings, and SameDrawing lists where that and the cells from
 * ReadDrawing part. Window row 1 is screen row 3.
 */
#include "area_fixture.h"

#include <random>
#include <sstream>

#include "area/marking.h"
#include "editor/editor_context.h"
#include "platform/pc/keys.h"

Drawing ReadDrawing() {
  if (EditorFixture::Running()) EditorFixture::Ed().View->Refresh();
  Drawing d;
  for (int y = 1; y <= DrawRows; ++y)
    for (int x = 1; x <= DrawCols; ++x) At(d, x, y) = Video.At(x, y + 2);
  return d;
}

void WriteDrawing(const Drawing& d) {
  for (int y = 1; y <= DrawRows; ++y)
    for (int x = 1; x <= DrawCols; ++x) EditorFixture::Ed().Drawing->Put(x, y, At(d, x, y));
  EditorFixture::DrawingIsTheStart();
}

Drawing PatternDrawing() {
  Drawing d;
  for (int y = 1; y <= DrawRows; ++y)
    for (int x = 1; x <= DrawCols; ++x) {
      // i counts the cells row by row from 0. Cell (10, 5) has i = 329, so its character is '!' +
      // 59, a backslash, and its attribute is 2308 cut to a byte, 4.
      int i = (y - 1) * DrawCols + (x - 1);
      At(d, x, y) = Cell{static_cast<std::uint8_t>('!' + i % 90), static_cast<std::uint8_t>(i * 7 + y)};
    }
  return d;
}

Drawing RandomDrawing(unsigned seed) {
  std::mt19937 rng(seed);
  Drawing d;
  // Each pair of braces draws the character before the attribute, so a seed gives the same drawing
  // each time.
  for (auto& row : d)
    for (Cell& c : row) c = Cell{static_cast<std::uint8_t>(rng()), static_cast<std::uint8_t>(rng())};
  return d;
}

std::vector<Cell> StatusLineCells() {
  std::vector<Cell> cells;
  for (int y = 1; y <= 2; ++y)
    for (int x = 1; x <= ScreenCols; ++x) cells.push_back(Video.At(x, y));
  return cells;
}

std::vector<CommandCode> AllTranslations() {
  // A key with a character is looked up by the character alone, one without by its scan code, so
  // these 512 key words stand for all of them.
  std::vector<CommandCode> codes;
  for (unsigned ch = 0; ch <= 0xFF; ++ch) codes.push_back(EditorFixture::Ed().EditorCommands.Translate(MakeKey(0, ch)));
  for (unsigned scan = 0; scan <= 0xFF; ++scan) codes.push_back(EditorFixture::Ed().EditorCommands.Translate(MakeKey(scan, 0)));
  return codes;
}

Drawing Composed(const Drawing& before, int x1, int y1, int x2, int y2, int x, int y, bool moving,
                 std::uint8_t blankAttr, bool reversed) {
  Drawing d = before;
  if (moving)
    for (int sy = y1; sy <= y2; ++sy)
      for (int sx = x1; sx <= x2; ++sx) At(d, sx, sy) = Cell{' ', blankAttr};
  for (int r = 0; r <= y2 - y1 && y + r <= DrawRows; ++r)
    for (int k = 0; k <= x2 - x1 && x + k <= DrawCols; ++k) {
      // Reads before, not d: where target and source overlap, d may already be blanked or
      // overwritten.
      Cell c = At(before, x1 + k, y1 + r);
      if (reversed) c.attr = ReversedAttr(c.attr);
      At(d, x + k, y + r) = c;
    }
  return d;
}

::testing::AssertionResult SameDrawing(const Drawing& got, const Drawing& want) {
  std::ostringstream out;
  int differing = 0;
  for (int y = 1; y <= DrawRows; ++y)
    for (int x = 1; x <= DrawCols; ++x) {
      if (At(got, x, y) == At(want, x, y)) continue;
      if (++differing <= 8) {
        out << "\n  (" << x << ", " << y << "): got ";
        PrintTo(At(got, x, y), &out);
        out << ", want ";
        PrintTo(At(want, x, y), &out);
      }
    }
  if (differing == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << differing << " cells differ:" << out.str();
}

void AreaFixture::CallMarkArea(Marked& m) {
  // m is held by reference and must outlive Run; done is set once MarkArea has returned.
  con().Do([&m] {
    Rect r{m.x1, m.y1, m.x2, m.y2};
    m.ok = MarkArea(Ed(), r);
    m.x1 = r.x1, m.y1 = r.y1, m.x2 = r.x2, m.y2 = r.y2;
    m.done = true;
  });
}

void AreaFixture::GoTo(int x, int y) {
  con().Keys({Key::Home, Key::PgUp});
  Steps(x - 1, y - 1);
}

void AreaFixture::Steps(int dx, int dy) {
  for (int i = 0; i < dx; ++i) con().Key(Key::Right);
  for (int i = 0; i < dy; ++i) con().Key(Key::Down);
}

void AreaFixture::Mark(int x1, int y1, int x2, int y2) {
  GoTo(x1, y1);
  con().Key(Key::Enter);
  Steps(x2 - x1, y2 - y1);
  con().Key(Key::Enter);
}

void AreaFixture::Prepare(const Drawing& d) {
  // The action holds its own copy, so the caller's drawing may change before it runs.
  con().Do([d] { WriteDrawing(d); });
}
