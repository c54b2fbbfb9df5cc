#include "editor/typing.h"

#include <algorithm>
#include <string>

#include "editor/screen_windows.h"
#include "editor/state.h"
#include "platform/mouse.h"

void TypeText(std::string_view text) {
  HidePointer();
  if (State->InsertMode) InsertText(text);
  else CursorWrite(text);
  ShowPointerIfMouse();
}

void InsertText(std::string_view text) {
  int x = WhereX(), y = WhereY();
  int n = std::min<int>(static_cast<int>(text.size()), 81 - x);
  SelectEditWindow();
  HidePointer();
  const Window& w = *State->EditWindow;
  std::string attrs = GetAttrs(w, 81 - (x + n), y, x);
  std::string chars = GetChars(w, 81 - (x + n), y, x);
  PutChars(w, chars, y, x + n);
  PutAttrs(w, attrs, y, x + n);
  CursorWrite(text.substr(0, n));
  ShowPointerIfMouse();
}

void DeleteChar() {
  SelectEditWindow();
  HidePointer();
  int x = WhereX(), y = WhereY();
  const Window& w = *State->EditWindow;
  std::string attrs = GetAttrs(w, 80 - x, y, x + 1) + static_cast<char>(CurrentAttr());
  std::string chars = GetChars(w, 80 - x, y, x + 1) + ' ';
  PutChars(w, chars, y, x);
  PutAttrs(w, attrs, y, x);
  ShowPointerIfMouse();
}

void EraseLeft() {
  if (State->InsertMode) {
    CursorWrite("\b");
    DeleteChar();
  } else {
    CursorWrite("\b \b");
  }
}
