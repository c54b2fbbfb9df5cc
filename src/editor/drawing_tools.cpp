/*
 * Switches the mouse's tool and hands a waiting selection over at most once, since taking it also
 * clears it.
 */
#include "editor/drawing_tools.h"

#include "editor/editor_context.h"
#include "editor/screen_windows.h"
#include "platform/pc/mouse.h"

void ChooseTool(EditorContext& ed, Tool tool) {
  DrawingTools& tools = ed.tools;
  // Compared before the assignment below, so choosing the current tool again keeps its selection.
  if (tool != tools.tool) DropToolSelection(ed);
  tools.tool = tool;
  // Other tools leave pixels alone, so Line after Half blocks draws in pixels.
  if (tool == Tool::HalfBlocks) tools.pixels = true;
  if (tool == Tool::Brush || tool == Tool::Colourizer) tools.pixels = false;
  ShowTool(ed);
  ShowPosition(ed);
  ShowToolPointer(ed);
}

bool TakeToolSelection(EditorContext& ed, Rect& area) {
  DrawingTools& tools = ed.tools;
  if (!tools.selected) return false;
  area = tools.selection;
  tools.selected = false;
  ed.View->Highlight(nullptr);
  return true;
}

bool DropToolSelection(EditorContext& ed) {
  Rect ignored;
  return TakeToolSelection(ed, ignored);
}

void ShowToolPointer(const EditorContext& ed) { SetPointerReversed(ed.tools.tool != Tool::Cursor); }
