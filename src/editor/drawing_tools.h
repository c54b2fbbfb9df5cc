// The drawing tool the mouse paints with, and what the tools keep between commands: the brush
// character, the keyboard's pixel cursor, a selection waiting for the next area command.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "platform/base/rect.h"

struct EditorContext;

enum class Tool : std::uint8_t { Cursor, Brush, Colourizer, HalfBlocks, Line, Rectangle, Ellipse, Fill, Select };

constexpr int ToolCount = 9;
// The tools' names, in the order of the tool menu.
constexpr std::array<std::string_view, ToolCount> ToolNames = {
    "Cursor", "Brush", "Colourizer", "Half blocks", "Line", "Rectangle", "Ellipse", "Fill", "Select"};

constexpr std::uint8_t FullBlock = 0xDB;

struct DrawingTools {
  Tool tool = Tool::Cursor;
  // The character the brush and the shapes draw with: the one typed last from a character set.
  std::uint8_t brush = FullBlock;
  // In Half blocks, the keyboard's pixel: the upper (0) or lower (1) half of the cursor's cell.
  int pixelHalf = 0;
  // A Select drag's rectangle of the drawing, until an area command takes it or Esc drops it.
  bool selected = false;
  Rect selection;

  // Line, Rectangle, Ellipse and Fill draw in half-block pixels (Half blocks was chosen after
  // Brush or Colourizer).
  bool pixels = false;
};

// The tool is chosen and shown on the title line; choosing another drops a selection.
void ChooseTool(EditorContext& ed, Tool tool);
// The area a Select drag marked, taken by an area command (and no longer shown); false when none
// is waiting.
bool TakeToolSelection(EditorContext& ed, Rect& area);
// Esc: drops a waiting selection; false when there was none.
bool DropToolSelection(EditorContext& ed);
// The pointer for the tool: the diamond for Cursor, else the cell under it reversed.
void ShowToolPointer(const EditorContext& ed);
