// Conventional memory: one fixed-size arena allocated once. The program-wide state sits at its
// base; every buffer taken "from the heap" comes from here, so running out of memory is real.
#pragma once
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

constexpr std::size_t DefaultArenaSize = 640 * 1024;

// Maps a fresh arena of the given size (rounded up to 16 bytes), dropping any earlier one.
void ArenaInit(std::size_t bytes = DefaultArenaSize);
// Unmaps the arena.
void ArenaRelease();
// A block of at least n bytes, 16-byte aligned, or nullptr when no free block is large enough.
void* ArenaAlloc(std::size_t n);
// Gives a block back; nullptr is ignored.
void ArenaFree(void* p);
// The DOS answers: all free bytes, and the largest single block that could be allocated.
std::size_t MemAvail();
std::size_t MaxAvail();
// The arena's first byte and the end of its highest block in use (the heap top).
std::uint8_t* ArenaBase();
std::size_t ArenaHeapTop();
std::size_t ArenaSize();

// While a child program runs, the arena's memory goes back to the system and every access to it
// faults. False when the system refused; the contents may then be lost all the same.
bool ArenaGiveBack();
// Makes the arena accessible again; what was given back reads as zero until it is filled.
bool ArenaTakeBack();
// After the image below the heap top (as it was when the image was taken) is back: everything
// above it is one free block again.
void ArenaResetAboveHeapTop(std::size_t heapTop);
// The arena's contents are lost (its image could not be brought back): it is mapped afresh at
// the same place as one free block, so that the owners' clean-up on the way out meets blank
// memory instead of a fault.
void ArenaDiscard();

// Constructs a T in the arena; nullptr when there is no room.
template <class T, class... Args>
T* ArenaNew(Args&&... args) {
  void* p = ArenaAlloc(sizeof(T));
  return p ? new (p) T(std::forward<Args>(args)...) : nullptr;
}

template <class T>
void ArenaDelete(T* p) {
  if (!p) return;
  p->~T();
  ArenaFree(p);
}

// An arena block owned for the length of one scope.
class ArenaBlock {
 public:
  explicit ArenaBlock(std::size_t n) : p_(static_cast<std::uint8_t*>(ArenaAlloc(n))), n_(p_ ? n : 0) {}
  ~ArenaBlock() { ArenaFree(p_); }
  ArenaBlock(const ArenaBlock&) = delete;
  ArenaBlock& operator=(const ArenaBlock&) = delete;
  explicit operator bool() const { return p_ != nullptr; }
  std::uint8_t* data() const { return p_; }
  std::size_t size() const { return n_; }

 private:
  std::uint8_t* p_;
  std::size_t n_;
};
