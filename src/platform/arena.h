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
