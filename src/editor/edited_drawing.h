// The drawing the user edits, with what belongs to it: its view in the editing window, its undo
// history, its SAUCE record and colour mode, and the file it was loaded from or last saved to,
// with whether it changed since. It lives on the program's heap, not in conventional memory.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screenfile/screen_info.h"
#include "editor/file_steps.h"
#include "editor/undo.h"
#include "platform/base/document.h"
#include "platform/toolkit/document_view.h"

struct EditedDrawing {
  Document doc;
  DocumentView view{doc};
  UndoHistory history{doc};
  ScreenInfo info;  // the drawing's SAUCE record and colour mode
  // The current file: the one loaded or last saved; empty for none.
  std::string file;
  // The history's mark when the drawing was loaded or saved.
  std::uint64_t savedMark = history.Mark();
  // A load or save during the running command: the drawing counts as that file's once the
  // command's change is in the history.
  std::optional<std::string> settledAs;
  // The steps of the history that changed the file, with the drawing's file on their other side.
  std::vector<FileStep> fileSteps;
};

// The drawing now matches the named file (a load or a whole save during the running command).
void NoteDrawingIsFile(EditedDrawing& e, std::string_view file);
// After a command, once its change is in the history: what NoteDrawingIsFile noted takes effect.
void SettleDrawingFile(EditedDrawing& e);
// True when the drawing changed since it was loaded or saved.
bool DrawingChanged(const EditedDrawing& e);
