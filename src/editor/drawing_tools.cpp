#include "editor/drawing_tools.h"

#include "editor/screen_windows.h"
#include "editor/state.h"
#include "platform/pc/mouse.h"

void ChooseTool(Tool tool) {
  DrawingTools& tools = State->tools;
  if (tool != tools.tool) DropToolSelection();
  tools.tool = tool;
  if (tool == Tool::HalfBlocks) tools.pixels = true;
  if (tool == Tool::Brush || tool == Tool::Colourizer) tools.pixels = false;
  ShowTool();
  ShowPosition();
  ShowToolPointer();
}

bool TakeToolSelection(Rect& area) {
  DrawingTools& tools = State->tools;
  if (!tools.selected) return false;
  area = tools.selection;
  tools.selected = false;
  State->View->Highlight(nullptr);
  return true;
}

bool DropToolSelection() {
  Rect ignored;
  return TakeToolSelection(ignored);
}

void ShowToolPointer() { SetPointerReversed(State->tools.tool != Tool::Cursor); }
