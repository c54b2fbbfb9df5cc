#include "editor/typing.h"

#include <algorithm>
#include <string>

#include "editor/screen_windows.h"
#include "editor/state.h"
#include "platform/pc/mouse.h"

void TypeText(std::string_view text) {
  HidePointer();
  if (State->InsertMode) InsertText(text);
  else CursorWrite(text);
  ShowPointerIfMouse();
}

namespace {

// The codes the teletype output acts on instead of placing them: bell, backspace, line feed, CR.
bool IsActionCode(char c) { return c == 7 || c == 8 || c == 10 || c == 13; }

}  // namespace

void InsertText(std::string_view text) {
  int x = WhereX(), y = WhereY();
  int n = std::min<int>(static_cast<int>(text.size()), 81 - x);
  std::string_view part = text.substr(0, n);
  // Room is made only for the characters that land in cells; a bell or a line feed typed in
  // insert mode must not shift the row.
  int placed = static_cast<int>(std::count_if(part.begin(), part.end(), [](char c) { return !IsActionCode(c); }));
  SelectEditWindow();
  HidePointer();
  const Window& w = *State->EditWindow;
  std::string attrs = GetAttrs(w, 81 - (x + placed), y, x);
  std::string chars = GetChars(w, 81 - (x + placed), y, x);
  PutChars(w, chars, y, x + placed);
  PutAttrs(w, attrs, y, x + placed);
  CursorWrite(part);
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
