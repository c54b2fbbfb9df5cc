// The program-wide state (the data segment), kept at the base of conventional memory.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "editor/drawing_tools.h"
#include "editor/edited_drawing.h"
#include "editor/hooks.h"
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

struct UserCodeTable;  // the BBS codes read from the user codes file (popup/bbs_codes.h)
struct LoadMemory;     // what one load leaves for the next (app/load_command.h)

struct DataSegment {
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
  EditedDrawing* Edited = nullptr;  // the drawing with its view, history and file (on the heap)
  Document* Drawing = nullptr;      // the drawing itself: everything the user draws
  DocumentView* View = nullptr;     // the editing window's view of it
  ScreenInfo* Info = nullptr;       // the drawing's SAUCE record and colour mode (beside the drawing)
  Window* EditWindow = nullptr;
  Window* StatusWindow = nullptr;
  Window* MessageWindow = nullptr;  // the message window while one is shown
  std::uint8_t MessageCursor = 0;   // the cursor shape in force when it was shown
  UserCodeTable* UserCodes = nullptr;  // from start-up to exit; nullptr when there was no room
  std::uint16_t UserCodeCount = 0;     // the filled entries of UserCodes, 0 to 100
  CommandProcessor EditorCommands{EditorKeyTable, EditorKeyTableRoom};
  EditorHooks Hooks;  // connected by the start-up
  LoadMemory* Loads = nullptr;  // what one load leaves for the next (app/load_command.h)
  DrawingTools tools;  // the mouse's drawing tool (editor/drawing_tools.h)
};

// The data segment in use; made by the start-up at the base of the arena.
extern DataSegment* State;

// The drawing being edited, on the heap: valid even where the data segment is out of reach (its
// memory swapped out for the shell, or never brought back); nullptr without a data segment.
EditedDrawing* EditedDrawingOnHeap();

// Makes a fresh data segment in the arena (the arena's first block); false when there is no room.
bool NewDataSegment();
void FreeDataSegment();

// The drawing colour: the editing window's text attribute.
std::uint8_t CurrentAttr();
