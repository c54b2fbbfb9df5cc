/*
 * Plays both memory managers on ordinary vectors, one per handle, and answers 0 or a status code.
 * The EMS page frame is a separate buffer, so a mapped page exists twice: callers write to the
 * frame, and the handle's own copy is brought up to date only when Unmap copies the page back.
 * MapPage, RestorePageMap and Contents go through Unmap for that reason. The XMS side has no such
 * window; Move copies straight between blocks and conventional memory. Counters, records and
 * forced failures are public for the tests.
 */
#include "shell/memory_doubles.h"

#include <algorithm>
#include <cstring>

namespace {
// Status codes of the LIM EMS and XMS standards.
constexpr std::uint8_t EmsInvalidHandle = 0x83;
constexpr std::uint8_t EmsNoFrame = 0x80;
constexpr std::uint8_t EmsNotEnoughPages = 0x88;
constexpr std::uint8_t EmsLogicalPageOut = 0x8A;
constexpr std::uint8_t EmsNoSavedMap = 0x8E;
constexpr std::uint8_t XmsAllAllocated = 0xA0;
constexpr std::uint8_t XmsInvalidHandle = 0xA2;
constexpr std::uint8_t XmsInvalidLength = 0xA7;
constexpr std::uint8_t XmsBadRange = 0xA9;
}  // namespace

std::uint8_t FakeEms::GetPageFrame(std::uint8_t*& frame) {
  if (noPageFrame) return EmsNoFrame;
  frame = frame_.data();
  return 0;
}

std::uint8_t FakeEms::AllocatePages(std::uint16_t pages, std::uint16_t& handle) {
  // Too large a request is refused whole; nothing is taken and handle stays as it was.
  if (pages > freePages_) return EmsNotEnoughPages;
  freePages_ = static_cast<std::uint16_t>(freePages_ - pages);
  handle = nextHandle_++;
  pages_[handle].assign(pages * EmsPageSize, 0);
  return 0;
}

void FakeEms::Unmap(int physical) {
  Mapping& m = mapped_[physical];
  // A slot with nothing mapped, or whose handle is gone, has no page to take the bytes back.
  if (m.handle >= 0 && pages_.count(static_cast<std::uint16_t>(m.handle)))
    std::memcpy(pages_[static_cast<std::uint16_t>(m.handle)].data() + m.logical * EmsPageSize,
                frame_.data() + physical * EmsPageSize, EmsPageSize);
  m = Mapping{};
}

std::uint8_t FakeEms::MapPage(std::uint16_t handle, std::uint8_t physicalPage, std::uint16_t logicalPage) {
  ++mapCalls;
  // The call is counted first, so failMapAt = 1 fails the first call and 0 none.
  if (mapCalls == failMapAt) return EmsLogicalPageOut;
  auto it = pages_.find(handle);
  if (it == pages_.end() || physicalPage >= 4) return EmsInvalidHandle;
  // Compares the page's end: a handle of two pages takes logical pages 0 and 1.
  if ((logicalPage + 1u) * EmsPageSize > it->second.size()) return EmsLogicalPageOut;
  // Must come before the copy: when the same page is mapped again, the frame holds its newest
  // bytes.
  Unmap(physicalPage);
  std::memcpy(frame_.data() + physicalPage * EmsPageSize, it->second.data() + logicalPage * EmsPageSize, EmsPageSize);
  mapped_[physicalPage] = Mapping{handle, logicalPage};
  return 0;
}

std::uint8_t FakeEms::DeallocatePages(std::uint16_t handle) {
  auto it = pages_.find(handle);
  if (it == pages_.end()) return EmsInvalidHandle;
  for (int p = 0; p < 4; ++p)
    if (mapped_[p].handle == handle) mapped_[p] = Mapping{};
  freePages_ = static_cast<std::uint16_t>(freePages_ + it->second.size() / EmsPageSize);
  pages_.erase(it);
  return 0;
}

std::uint8_t FakeEms::SavePageMap(std::uint16_t handle) {
  ++saves;
  if (!pages_.count(handle)) return EmsInvalidHandle;
  // Saves which pages are mapped, not their bytes; a second save for the handle replaces the
  // first.
  savedMaps_[handle].assign(std::begin(mapped_), std::end(mapped_));
  return 0;
}

std::uint8_t FakeEms::RestorePageMap(std::uint16_t handle) {
  ++restores;
  auto it = savedMaps_.find(handle);
  if (it == savedMaps_.end()) return EmsNoSavedMap;
  for (int p = 0; p < 4; ++p) {
    Unmap(p);
    const Mapping& m = it->second[static_cast<std::size_t>(p)];
    // A page whose handle was freed since the save leaves its slot unmapped.
    if (m.handle >= 0 && pages_.count(static_cast<std::uint16_t>(m.handle))) {
      std::memcpy(frame_.data() + p * EmsPageSize,
                  pages_[static_cast<std::uint16_t>(m.handle)].data() + m.logical * EmsPageSize, EmsPageSize);
      mapped_[p] = m;
    }
  }
  // A saved map serves once; another restore answers EmsNoSavedMap.
  savedMaps_.erase(it);
  return 0;
}

std::vector<std::uint8_t> FakeEms::Contents(std::uint16_t handle) {
  for (int p = 0; p < 4; ++p)
    if (mapped_[p].handle == handle) {
      // Unmap clears the slot, so the mapping is put back and the caller's view of the frame
      // stays.
      Mapping keep = mapped_[p];
      Unmap(p);
      mapped_[p] = keep;
    }
  return pages_[handle];
}

std::uint8_t FakeXms::QueryFree(std::uint16_t& largestKb, std::uint16_t& totalKb) {
  largestKb = totalKb = freeKb_;
  return freeKb_ == 0 ? XmsAllAllocated : 0;
}

std::uint8_t FakeXms::Allocate(std::uint16_t kb, std::uint16_t& handle) {
  if (kb > freeKb_) return XmsAllAllocated;
  freeKb_ = static_cast<std::uint16_t>(freeKb_ - kb);
  handle = nextHandle_++;
  blocks_[handle].assign(kb * 1024u, 0);
  return 0;
}

std::uint8_t FakeXms::Free(std::uint16_t handle) {
  auto it = blocks_.find(handle);
  // With failFree set the block stays allocated.
  if (failFree || it == blocks_.end()) return XmsInvalidHandle;
  freeKb_ = static_cast<std::uint16_t>(freeKb_ + it->second.size() / 1024);
  blocks_.erase(it);
  return 0;
}

std::uint8_t* FakeXms::Address(std::uint16_t handle, std::uintptr_t offset, std::uint32_t length) {
  // For handle 0 the offset is itself a pointer, and the length goes unchecked.
  if (handle == 0) return reinterpret_cast<std::uint8_t*>(offset);
  auto it = blocks_.find(handle);
  if (it == blocks_.end() || offset + length > it->second.size()) return nullptr;
  return it->second.data() + offset;
}

std::uint8_t FakeXms::Move(const XmsMove& move) {
  // Recorded before any check, so refused moves count towards failMoveAt too.
  moves.push_back(move);
  if (static_cast<int>(moves.size()) == failMoveAt) return XmsBadRange;
  if (move.length % 2 != 0) return XmsInvalidLength;
  std::uint8_t* from = Address(move.sourceHandle, move.sourceOffset, move.length);
  std::uint8_t* to = Address(move.destHandle, move.destOffset, move.length);
  if (!from || !to) return move.sourceHandle && !from ? XmsInvalidHandle : XmsBadRange;
  // Source and destination may overlap within one block.
  std::memmove(to, from, move.length);
  return 0;
}
