/*
 * Divides one private anonymous mapping into blocks laid end to end, where each header's size
 * leads to the next block, so a walk from the base to the end finds them all without a separate
 * list. Allocation takes the first free block that is large enough and splits off what is left;
 * freeing clears the mark and joins free neighbours. Around a child program the order is give
 * back, take back, refill the image below the heap top, then reset above it, since the block
 * headers live inside the memory that was dropped.
 */
#include "platform/pc/arena.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

namespace {

// Every block starts with this header; blocks tile the arena from base to end.
struct BlockHeader {
  std::size_t size;  // bytes of the whole block, header included
  std::size_t used;  // 1 when allocated
};
constexpr std::size_t HeaderSize = sizeof(BlockHeader);
constexpr std::size_t Align = 16;
static_assert(HeaderSize % Align == 0);

std::uint8_t* base = nullptr;
std::size_t arenaSize = 0;

BlockHeader* First() { return reinterpret_cast<BlockHeader*>(base); }
BlockHeader* Next(BlockHeader* b) { return reinterpret_cast<BlockHeader*>(reinterpret_cast<std::uint8_t*>(b) + b->size); }
bool AtEnd(BlockHeader* b) { return reinterpret_cast<std::uint8_t*>(b) >= base + arenaSize; }

// The length of the arena's mapping: its size rounded up to whole pages.
std::size_t MappedLength() {
  std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  return (arenaSize + page - 1) / page * page;
}

// One free block over the whole arena.
void FormEmptyArena() {
  First()->size = arenaSize;
  First()->used = 0;
}

// Joins every run of adjacent free blocks into one.
void Coalesce() {
  for (BlockHeader* b = First(); !AtEnd(b); b = Next(b)) {
    if (b->used) continue;
    // The joined block is tested against its new neighbour again, so a run of any length collapses
    // before the walk moves on.
    while (true) {
      BlockHeader* n = Next(b);
      if (AtEnd(n) || n->used) break;
      b->size += n->size;
    }
  }
}

}  // namespace

void ArenaInit(std::size_t bytes) {
  ArenaRelease();
  // Set before mapping, because MappedLength computes from it.
  arenaSize = (bytes + Align - 1) / Align * Align;
  void* p = mmap(nullptr, MappedLength(), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) {
    arenaSize = 0;
    return;
  }
  base = static_cast<std::uint8_t*>(p);
  FormEmptyArena();
}

void ArenaRelease() {
  if (base) munmap(base, MappedLength());
  base = nullptr;
  arenaSize = 0;
}

void* ArenaAlloc(std::size_t n) {
  if (!base) return nullptr;
  std::size_t need = HeaderSize + (n + Align - 1) / Align * Align;
  for (BlockHeader* b = First(); !AtEnd(b); b = Next(b)) {
    if (b->used || b->size < need) continue;
    // Splits only if the remainder holds a header and 16 more bytes. With a 16-byte header, 20
    // bytes need 48: a free block of 64 would leave 16, so it is handed out whole.
    if (b->size - need >= HeaderSize + Align) {
      auto* rest = reinterpret_cast<BlockHeader*>(reinterpret_cast<std::uint8_t*>(b) + need);
      rest->size = b->size - need;
      rest->used = 0;
      b->size = need;
    }
    b->used = 1;
    return reinterpret_cast<std::uint8_t*>(b) + HeaderSize;
  }
  return nullptr;
}

void ArenaFree(void* p) {
  if (!p || !base) return;
  auto* b = reinterpret_cast<BlockHeader*>(static_cast<std::uint8_t*>(p) - HeaderSize);
  b->used = 0;
  Coalesce();
}

std::size_t MemAvail() {
  std::size_t total = 0;
  if (!base) return 0;
  for (BlockHeader* b = First(); !AtEnd(b); b = Next(b))
    if (!b->used) total += b->size - HeaderSize;
  return total;
}

std::size_t MaxAvail() {
  std::size_t best = 0;
  if (!base) return 0;
  for (BlockHeader* b = First(); !AtEnd(b); b = Next(b))
    if (!b->used && b->size - HeaderSize > best) best = b->size - HeaderSize;
  return best;
}

std::uint8_t* ArenaBase() { return base; }
std::size_t ArenaSize() { return arenaSize; }

// Blocks are walked in address order, so the last one in use sets the result, and free gaps below
// it count as part of the heap.
std::size_t ArenaHeapTop() {
  std::size_t top = 0;
  if (!base) return 0;
  for (BlockHeader* b = First(); !AtEnd(b); b = Next(b))
    if (b->used) top = reinterpret_cast<std::uint8_t*>(Next(b)) - base;
  return top;
}

bool ArenaGiveBack() {
  if (!base) return false;
  if (madvise(base, MappedLength(), MADV_DONTNEED) != 0) return false;
  return mprotect(base, MappedLength(), PROT_NONE) == 0;
}

bool ArenaTakeBack() { return base && mprotect(base, MappedLength(), PROT_READ | PROT_WRITE) == 0; }

// The offset must be a block boundary, as ArenaHeapTop gives. After a give-back the header there
// reads as zero, and a walk would never get past a block of size 0 until this is written.
void ArenaResetAboveHeapTop(std::size_t heapTop) {
  if (!base || heapTop >= arenaSize) return;
  auto* rest = reinterpret_cast<BlockHeader*>(base + heapTop);
  rest->size = arenaSize - heapTop;
  rest->used = 0;
}

void ArenaDiscard() {
  if (!base) return;
  void* p = mmap(base, MappedLength(), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
  // Without a mapping no owner can clean up on the way out: the program ends at once.
  if (p == MAP_FAILED) _exit(1);
  FormEmptyArena();
}
