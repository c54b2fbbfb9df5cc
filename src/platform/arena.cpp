/*
 * Carves one anonymous mapping into blocks that lie end to end, each found by adding the previous
 * one's size, so no separate free list is kept. Allocation takes the first free block that fits
 * and splits off the surplus; freeing finds the header just below the pointer and merges free
 * neighbours. The queries walk the same chain from base and give 0 until ArenaInit has succeeded.
 */
#include "platform/arena.h"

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

// Joins every run of adjacent free blocks into one.
void Coalesce() {
  for (BlockHeader* b = First(); !AtEnd(b); b = Next(b)) {
    if (b->used) continue;
    // b stays put while it grows, so Next(b) is looked up again after each merge and a run of
    // three free blocks ends as one.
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
  long page = sysconf(_SC_PAGESIZE);
  std::size_t size = (bytes + Align - 1) / Align * Align;
  void* p = mmap(nullptr, (size + page - 1) / page * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return;
  base = static_cast<std::uint8_t*>(p);
  arenaSize = size;
  First()->size = size;
  First()->used = 0;
}

void ArenaRelease() {
  // munmap gets the same page-rounded length that ArenaInit mapped, because arenaSize holds only
  // the size rounded to 16.
  if (base) munmap(base, (arenaSize + sysconf(_SC_PAGESIZE) - 1) / sysconf(_SC_PAGESIZE) * sysconf(_SC_PAGESIZE));
  base = nullptr;
  arenaSize = 0;
}

void* ArenaAlloc(std::size_t n) {
  if (!base) return nullptr;
  std::size_t need = HeaderSize + (n + Align - 1) / Align * Align;
  for (BlockHeader* b = First(); !AtEnd(b); b = Next(b)) {
    if (b->used || b->size < need) continue;
    // A surplus too small for a header and 16 bytes stays with the block: with a 16-byte header, n
    // = 100 needs 128, so a free block of 144 is handed out whole.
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

std::size_t ArenaHeapTop() {
  std::size_t top = 0;
  if (!base) return 0;
  // Blocks come in ascending address, so the last one in use sets the result, free holes below it
  // included.
  for (BlockHeader* b = First(); !AtEnd(b); b = Next(b))
    if (b->used) top = reinterpret_cast<std::uint8_t*>(Next(b)) - base;
  return top;
}
