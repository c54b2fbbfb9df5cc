#include "editor/state.h"

#include "platform/pc/arena.h"

DataSegment* State = nullptr;

bool NewDataSegment() {
  FreeDataSegment();
  State = ArenaNew<DataSegment>();
  return State != nullptr;
}

void FreeDataSegment() {
  ArenaDelete(State);
  State = nullptr;
}

std::uint8_t CurrentAttr() { return State->EditWindow ? State->EditWindow->TextAttr() : OutputAttr(); }
