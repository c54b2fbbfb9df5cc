#include "editor/state.h"

#include <algorithm>
#include <cstring>

#include "platform/arena.h"

DataSegment* State = nullptr;

void ShortString::Assign(std::string_view s) {
  len_ = static_cast<std::uint8_t>(std::min<std::size_t>(s.size(), sizeof data_));
  std::memcpy(data_, s.data(), len_);
}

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
