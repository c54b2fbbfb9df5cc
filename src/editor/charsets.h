// The fifteen sets of ten graphic characters bound to the function keys.
#pragma once

struct EditorContext;
#include <array>
#include <cstdint>

// The built-in sets; sets 1 to 4 are the line styles: corners UL UR LL LR, horizontal, vertical,
// then the tees ├ ┤ ┴ ┬.
extern const std::array<std::array<std::uint8_t, 10>, 15> BuiltinCharSets;

// Copies the built-in sets into the CharSetTable.
void FillCharSetTable(EditorContext& ed);
// Types character k (1 to 10) of the current set.
void TypeSetChar(EditorContext& ed, int k);
// Makes set n (1 to 15) the current set and shows it.
void SelectCharSet(EditorContext& ed, int n);
