// Copy and move of a marked area.
#pragma once

struct EditorContext;

// Drags an image of a marked area with the cursor and drops it; a move blanks the source.
void CopyMoveArea(EditorContext& ed, bool move);
