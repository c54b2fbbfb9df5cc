#include "editor/state.h"

#include <memory>

#include "platform/pc/arena.h"

DataSegment* State = nullptr;

namespace {

// The drawing, its view and what it carries besides its cells live on the program's heap, not in conventional memory, so that they
// outlast an arena that a failed shell could not bring back.
struct DrawingHeap {
  Document drawing;
  DocumentView view{drawing};
  ScreenInfo info;
};
std::unique_ptr<DrawingHeap> heap;

}  // namespace

bool NewDataSegment() {
  FreeDataSegment();
  State = ArenaNew<DataSegment>();
  if (!State) return false;
  heap = std::make_unique<DrawingHeap>();
  State->Drawing = &heap->drawing;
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
