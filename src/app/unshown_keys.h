// The characters typed or pasted that code page 437 has no form for: each is typed as '?', and
// once the paste (or the key) is over a notice says how many there were.
#pragma once
#include <cstddef>

// After each command of the editor loop: counts its key if it was such a character, and once no
// more pasted keys wait, shows the count and starts again from none.
void NoteUnshownKeys(std::size_t& count);
