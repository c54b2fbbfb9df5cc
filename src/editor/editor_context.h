// What the editor runs on: the drawing with its view, the modes, the windows and the key table.
// The editor loop owns one and hands it to every command; it lives at the base of the arena.
#pragma once
#include <cstddef>
#include <cstdint>

#include "editor/drawing_tools.h"
#include "editor/edited_drawing.h"
#include "screenfile/screen_info.h"
#include "platform/base/bounded_string.h"
#include "platform/base/document.h"
#include "platform/base/rect.h"
#include "platform/toolkit/document_view.h"
#include "platform/toolkit/command_processor.h"
#include "platform/pc/keys.h"
#include "platform/toolkit/window.h"

constexpr std::uint8_t BlankAttr = 3;
constexpr std::uint8_t StatusAttr = 0x1F;
constexpr int CharSetCount = 15;
constexpr std::size_t EditorKeyTableRoom = 520;

struct EditorContext {
  // The drawing it edits (kept on the program's heap, never in the arena).
  explicit EditorContext(EditedDrawing& drawing)
      : Edited(&drawing), Drawing(&drawing.doc), View(&drawing.view), Info(&drawing.info) {}
  EditorContext(const EditorContext&) = delete;
  EditorContext& operator=(const EditorContext&) = delete;

  std::uint8_t StartAttr = 0x07;
  std::uint8_t StartCursor = 0;
  ShortString CharSetTable[CharSetCount + 1];  // entries 1 to 15
  std::uint16_t CurrentSet = 1;
  bool InsertMode = false;
  std::uint16_t DrawMode = 5;
  Rect LastArea;  // the rectangle marked or dropped last, in drawing coordinates
  PathString ScreenFileName;  // a path of any length Linux allows
  std::uint8_t EditorKeyTable[EditorKeyTableRoom + 1] = {};
  KeyWord LastKey = 0;
  EditedDrawing* Edited;  // the drawing with its view, history and file
  Document* Drawing;      // the drawing itself: everything the user draws
  DocumentView* View;     // the editing window's view of it
  ScreenInfo* Info;       // the drawing's SAUCE record and colour mode (beside the drawing)
  Owned<Window> EditWindow;
  Owned<Window> StatusWindow;
  CommandProcessor EditorCommands{EditorKeyTable, EditorKeyTableRoom};
  DrawingTools tools;  // the mouse's drawing tool (editor/drawing_tools.h)
  // Exact colours the drawing colour stands for, beside its attribute (their nearest); none: the
  // attribute's palette colours.
  bool InkExact = false;
  Rgb InkFg, InkBg;
};

// The drawing colour: the editing window's text attribute.
std::uint8_t CurrentAttr(const EditorContext& ed);
// The drawing colour as cells are drawn in it: the attribute, or the exact colours chosen.
Ink CurrentInk(const EditorContext& ed);
