#include "editor/state.h"

#include <memory>

#include "platform/pc/arena.h"

DataSegment* State = nullptr;

namespace {

// The drawing lives on the program's heap, not in conventional memory, so that it outlasts an
// arena that a failed shell could not bring back.
std::unique_ptr<EditedDrawing> heap;

}  // namespace

EditedDrawing* EditedDrawingOnHeap() { return heap.get(); }

bool NewDataSegment() {
  FreeDataSegment();
  State = ArenaNew<DataSegment>();
  if (!State) return false;
  heap = std::make_unique<EditedDrawing>();
  State->Edited = heap.get();
  State->Drawing = &heap->doc;
  State->View = &heap->view;
  State->Info = &heap->info;
  return true;
}

void FreeDataSegment() {
  ArenaDelete(State);
  State = nullptr;
  heap.reset();
}

std::uint8_t CurrentAttr() { return State->EditWindow ? State->EditWindow->TextAttr() : OutputAttr(); }
