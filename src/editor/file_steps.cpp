/*
 * Keeps at most one entry per history mark, whose file and saved mark trade places with the
 * drawing's.
 */
#include "editor/file_steps.h"

#include <algorithm>
#include <utility>

#include "editor/edited_drawing.h"

void RememberFileStep(EditedDrawing& e) {
  const std::uint64_t mark = e.history.Mark();
  std::erase_if(e.fileSteps, [mark](const FileStep& s) { return s.mark == mark; });
  e.fileSteps.push_back({mark, e.file, e.savedMark});
}

void CrossFileStep(EditedDrawing& e, std::uint64_t stepMark) {
  const auto step = std::find_if(e.fileSteps.begin(), e.fileSteps.end(),
                                 [stepMark](const FileStep& s) { return s.mark == stepMark; });
  if (step == e.fileSteps.end()) return;
  // Swapped, not copied: undoing from b.ans to a.ans leaves b.ans in the entry for the redo.
  std::swap(e.file, step->file);
  std::swap(e.savedMark, step->savedMark);
}
