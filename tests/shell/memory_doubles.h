// Test doubles of the expanded memory manager and the extended memory driver: memory of their
// own, the errors they answer, and a record of what they were asked.
#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "platform/pc/memory_managers.h"

// Expanded memory with a page frame of four physical pages over logical pages of handles.
class FakeEms : public ExpandedMemory {
 public:
  explicit FakeEms(std::uint16_t freePages) : freePages_(freePages), frame_(4 * EmsPageSize) {}

  std::uint8_t GetPageFrame(std::uint8_t*& frame) override;
  std::uint8_t AllocatePages(std::uint16_t pages, std::uint16_t& handle) override;
  std::uint8_t MapPage(std::uint16_t handle, std::uint8_t physicalPage, std::uint16_t logicalPage) override;
  std::uint8_t DeallocatePages(std::uint16_t handle) override;
  std::uint8_t SavePageMap(std::uint16_t handle) override;
  std::uint8_t RestorePageMap(std::uint16_t handle) override;

  // Failures to answer: no page frame, or an error at the nth call of MapPage (1-based).
  bool noPageFrame = false;
  int failMapAt = 0;

  int mapCalls = 0, saves = 0, restores = 0;
  std::size_t handles() const { return pages_.size(); }
  // The bytes a handle's pages hold (what is mapped in the frame included).
  std::vector<std::uint8_t> Contents(std::uint16_t handle);
  std::uint8_t* frame() { return frame_.data(); }

 private:
  struct Mapping {
    int handle = -1;
    std::uint16_t logical = 0;
  };
  void Unmap(int physical);
  std::uint16_t freePages_;
  std::uint16_t nextHandle_ = 1;
  std::vector<std::uint8_t> frame_;
  std::map<std::uint16_t, std::vector<std::uint8_t>> pages_;
  Mapping mapped_[4];
  std::map<std::uint16_t, std::vector<Mapping>> savedMaps_;
};

// Extended memory: blocks of whole kilobytes, conventional memory reached through handle 0.
class FakeXms : public ExtendedMemory {
 public:
  explicit FakeXms(std::uint16_t freeKb) : freeKb_(freeKb) {}

  std::uint8_t QueryFree(std::uint16_t& largestKb, std::uint16_t& totalKb) override;
  std::uint8_t Allocate(std::uint16_t kb, std::uint16_t& handle) override;
  std::uint8_t Free(std::uint16_t handle) override;
  std::uint8_t Move(const XmsMove& move) override;

  bool failFree = false;   // Free answers an error
  int failMoveAt = 0;      // an error at the nth Move (1-based)
  std::vector<XmsMove> moves;
  std::size_t blocks() const { return blocks_.size(); }
  const std::vector<std::uint8_t>& Block(std::uint16_t handle) { return blocks_[handle]; }

 private:
  std::uint8_t* Address(std::uint16_t handle, std::uintptr_t offset, std::uint32_t length);
  std::uint16_t freeKb_;
  std::uint16_t nextHandle_ = 1;
  std::map<std::uint16_t, std::vector<std::uint8_t>> blocks_;
};
