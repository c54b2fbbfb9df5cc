// The drawing's file across undo and redo. A step that changed the drawing's file (a load, or a
// save that changed the drawing) is remembered with the file and saved mark the drawing had on
// its other side; undoing or redoing that step gives them back, so the title, a quick save and
// the "not saved" question follow the drawing.
#pragma once
#include <cstdint>
#include <string>

// A step that changed the drawing's file: the history's mark of the state it led to, and the file
// and saved mark of the drawing on the step's other side.
struct FileStep {
  std::uint64_t mark;
  std::string file;
  std::uint64_t savedMark;
};

struct EditedDrawing;

// Before the file the running command loaded or saved takes effect: the step the command just
// made (the history's mark now) keeps the file and saved mark the drawing had before it.
void RememberFileStep(EditedDrawing& e);
// After an undo (from the mark the drawing had before it) or a redo (to the mark it has now):
// when the step crossed changed the file, the drawing's file and saved mark change sides with it.
void CrossFileStep(EditedDrawing& e, std::uint64_t stepMark);
