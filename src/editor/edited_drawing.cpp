/*
 * A file name noted during a command waits until settling, when the mark already includes that
 * command's change.
 */
#include "editor/edited_drawing.h"


void NoteDrawingIsFile(EditedDrawing& e, std::string_view file) { e.settledAs = std::string(file); }

void SettleDrawingFile(EditedDrawing& e) {
  if (!e.settledAs) return;
  e.file = std::move(*e.settledAs);
  e.settledAs.reset();
  e.savedMark = e.history.Mark();
}

bool DrawingChanged(const EditedDrawing& e) {
  return e.history.Mark() != e.savedMark;
}
