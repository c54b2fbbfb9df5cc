// Typing into the drawing: overwrite and insert mode, and deleting a character.
#pragma once

struct EditorContext;
#include <string_view>

// Types text at the cursor in the current mode, in CurrentAttr.
void TypeText(EditorContext& ed, std::string_view text);
// Inserts text at the cursor, shifting the rest of the row right; what passes the drawing's last column is lost.
void InsertText(EditorContext& ed, std::string_view text);
// Deletes the character under the cursor, pulling the rest of the row left.
void DeleteChar(EditorContext& ed);
// Backspace: erases to the left of the cursor.
void EraseLeft(EditorContext& ed);
