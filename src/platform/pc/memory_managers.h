// The expanded memory manager (LIM EMS) and the extended memory driver (XMS) as the swap
// engine uses them. Neither exists on Linux; tests install doubles of them.
#pragma once
#include <cstddef>
#include <cstdint>

// Expanded memory: logical pages of 16 KB belonging to a handle, mapped one at a time into the
// physical pages of the page frame. Every call answers the manager's status: 0 on success.
class ExpandedMemory {
 public:
  virtual ~ExpandedMemory() = default;
  // The page frame's memory (function 41h); its physical page n starts n * EmsPageSize in.
  virtual std::uint8_t GetPageFrame(std::uint8_t*& frame) = 0;
  // A handle owning that many logical pages (43h).
  virtual std::uint8_t AllocatePages(std::uint16_t pages, std::uint16_t& handle) = 0;
  // Shows a logical page of the handle in a physical page of the frame (44h).
  virtual std::uint8_t MapPage(std::uint16_t handle, std::uint8_t physicalPage, std::uint16_t logicalPage) = 0;
  // Gives the handle and its pages back (45h).
  virtual std::uint8_t DeallocatePages(std::uint16_t handle) = 0;
  // Saves and restores the frame's mapping on behalf of the handle (47h, 48h).
  virtual std::uint8_t SavePageMap(std::uint16_t handle) = 0;
  virtual std::uint8_t RestorePageMap(std::uint16_t handle) = 0;
};
constexpr std::size_t EmsPageSize = 16384;

// One move of the extended memory driver (function 0Bh). Handle 0 stands for conventional
// memory, whose offset is then the address itself.
struct XmsMove {
  std::uint32_t length = 0;  // bytes, even
  std::uint16_t sourceHandle = 0;
  std::uintptr_t sourceOffset = 0;
  std::uint16_t destHandle = 0;
  std::uintptr_t destOffset = 0;
};

// Extended memory through its driver. Every call answers the driver's error byte: 0 on success.
class ExtendedMemory {
 public:
  virtual ~ExtendedMemory() = default;
  // The largest free block and all free memory, in KB (function 08h).
  virtual std::uint8_t QueryFree(std::uint16_t& largestKb, std::uint16_t& totalKb) = 0;
  // A block of that many KB (09h).
  virtual std::uint8_t Allocate(std::uint16_t kb, std::uint16_t& handle) = 0;
  // Gives a block back (0Ah).
  virtual std::uint8_t Free(std::uint16_t handle) = 0;
  // Copies between blocks and conventional memory (0Bh).
  virtual std::uint8_t Move(const XmsMove& move) = 0;
};

// The expanded memory manager, or nullptr: none on Linux unless a test installed one.
ExpandedMemory* ExpandedMemoryManager();
void InstallExpandedMemory(ExpandedMemory* manager);
// The extended memory driver found at start-up, or nullptr: none on Linux unless installed.
ExtendedMemory* XmsDriver();
void InstallXmsDriver(ExtendedMemory* driver);
