// Looks at the arena's memory from the outside, as the kernel sees it: without touching it.
#pragma once
#include <string>

// The permissions of the mapping that holds the arena's first byte ("rw-p", "---p"), from
// /proc/self/maps; "" when no mapping holds it.
std::string ArenaPermissions();
// The kilobytes of that mapping held in memory (its Rss in /proc/self/smaps); -1 when not found.
long ArenaResidentKb();
// True when the kernel can read the arena's first byte (a write from it into a pipe succeeds);
// false when the access faults.
bool ArenaReadable();
