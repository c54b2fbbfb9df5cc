#include "editor/typing.h"

#include <algorithm>

#include "editor/state.h"
#include "platform/pc/mouse.h"

namespace {

// The codes the teletype output acts on instead of placing them: bell, backspace, line feed, CR.
bool IsActionCode(char c) { return c == 7 || c == 8 || c == 10 || c == 13; }

}  // namespace

void TypeText(std::string_view text) {
  HidePointer();
  if (State->InsertMode) InsertText(text);
  else State->View->Write(text, CurrentAttr());
  ShowPointerIfMouse();
}

void InsertText(std::string_view text) {
  DocumentView& view = *State->View;
  const int x = view.CursorX(), y = view.CursorY();
  std::string_view part = text.substr(0, std::min<std::size_t>(text.size(), DrawingCols + 1 - x));
  // Room is made only for the characters that land in cells; a bell or a line feed typed in
  // insert mode must not shift the row.
  const int placed = static_cast<int>(std::count_if(part.begin(), part.end(), [](char c) { return !IsActionCode(c); }));
  HidePointer();
  view.Doc().InsertCells(x, y, DrawingCols, placed, Cell{' ', CurrentAttr()});
  view.Write(part, CurrentAttr());
  ShowPointerIfMouse();
}

void DeleteChar() {
  DocumentView& view = *State->View;
  HidePointer();
  view.Doc().DeleteCells(view.CursorX(), view.CursorY(), DrawingCols, 1, Cell{' ', CurrentAttr()});
  ShowPointerIfMouse();
}

void EraseLeft() {
  if (State->InsertMode) {
    State->View->Write("\b", CurrentAttr());
    DeleteChar();
  } else {
    State->View->Write("\b \b", CurrentAttr());
  }
}
