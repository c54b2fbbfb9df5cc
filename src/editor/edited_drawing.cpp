/*
 * Holds back the file name of a load or save until the command's step is recorded, since that
 * step's new id changes the mark.
 */
#include "editor/edited_drawing.h"

#include "editor/state.h"

void NoteDrawingIsFile(std::string_view file) { State->Edited->settledAs = std::string(file); }

void SettleDrawingFile() {
  EditedDrawing& e = *State->Edited;
  if (!e.settledAs) return;
  e.file = std::move(*e.settledAs);
  e.settledAs.reset();
  e.savedMark = e.history.Mark();
}

bool DrawingChanged() {
  const EditedDrawing& e = *State->Edited;
  return e.history.Mark() != e.savedMark;
}
