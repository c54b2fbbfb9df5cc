#include "editor/line_drawing.h"

#include <array>
#include <cstdint>
#include <string>

#include "editor/screen_windows.h"
#include "editor/editor_context.h"
#include "platform/pc/mouse.h"
#include "platform/toolkit/window.h"

namespace {

// Directions in which a cell's line leaves it.
constexpr unsigned MaskLeft = 1, MaskRight = 2, MaskDown = 4, MaskUp = 8;
constexpr std::uint16_t LineModeOff = 5;

// For line modes 1 to 4: the line character at index m leaves its cell in the directions of mask m.
constexpr std::array<std::array<std::uint8_t, 16>, 4> LineTable = {{
    {32, 32, 32, 196, 32, 191, 218, 194, 32, 217, 192, 193, 179, 180, 195, 197},  // 1 ─ ┐ ┌ ┬ ┘ └ ┴ │ ┤ ├ ┼
    {32, 32, 32, 205, 32, 187, 201, 203, 32, 188, 200, 202, 186, 185, 204, 206},  // 2 ═ ╗ ╔ ╦ ╝ ╚ ╩ ║ ╣ ╠ ╬
    {32, 32, 32, 205, 32, 184, 213, 209, 32, 190, 212, 207, 179, 181, 198, 216},  // 3 ═ ╕ ╒ ╤ ╛ ╘ ╧ │ ╡ ╞ ╪
    {32, 32, 32, 196, 32, 183, 214, 210, 32, 189, 211, 208, 186, 182, 199, 215},  // 4 ─ ╖ ╓ ╥ ╜ ╙ ╨ ║ ╢ ╟ ╫
}};

// The directions of the line in drawing cell (x, y); cells outside the drawing count as blanks.
unsigned NeighbourMask(const Document& doc, int x, int y) {
  if (!doc.Contains(x, y)) return 0;
  const std::uint8_t ch = doc.At(x, y).ch;
  for (const auto& line : LineTable)
    for (unsigned m = 0; m < line.size(); ++m)
      if (line[m] == ch) return m;
  return 0;
}

// The mask of the cell the cursor leaves at (x, y): the step's direction joined with every
// neighbour whose line points back at the cell; a lone half line becomes a full one.
unsigned StepMask(const Document& doc, int x, int y, Direction direction) {
  unsigned m = 0;
  if (direction == Direction::Left || (NeighbourMask(doc, x - 1, y) & MaskRight)) m |= MaskLeft;
  if (direction == Direction::Right || (NeighbourMask(doc, x + 1, y) & MaskLeft)) m |= MaskRight;
  if (direction == Direction::Down || (NeighbourMask(doc, x, y + 1) & MaskUp)) m |= MaskDown;
  if (direction == Direction::Up || (NeighbourMask(doc, x, y - 1) & MaskDown)) m |= MaskUp;
  if (m == MaskLeft || m == MaskRight) m = MaskLeft | MaskRight;
  if (m == MaskDown || m == MaskUp) m = MaskDown | MaskUp;
  return m;
}

}  // namespace

void DrawStep(EditorContext& ed, int x, int y, Direction direction) {
  std::uint16_t mode = ed.DrawMode;
  if (mode < 1 || mode >= LineModeOff) return;
  HiddenPointer hidden;
  SelectEditWindow(ed);
  const std::uint8_t attr = OutputAttr();
  ed.Drawing->Put(x, y, Cell{LineTable[mode - 1][StepMask(*ed.Drawing, x, y, direction)], attr});
}
