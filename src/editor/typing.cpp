#include "editor/typing.h"

#include <algorithm>

#include "editor/editor_context.h"
#include "platform/pc/mouse.h"

namespace {

// The codes the teletype output acts on instead of placing them: bell, backspace, line feed, CR.
bool IsActionCode(char c) { return c == 7 || c == 8 || c == 10 || c == 13; }

}  // namespace

void TypeText(EditorContext& ed, std::string_view text) {
  HiddenPointer hidden;
  if (ed.InsertMode) InsertText(ed, text);
  else ed.View->Write(text, CurrentInk(ed));
}

void InsertText(EditorContext& ed, std::string_view text) {
  DocumentView& view = *ed.View;
  const int x = view.CursorX(), y = view.CursorY();
  const int cols = view.Doc().Cols();
  std::string_view part = text.substr(0, std::min<std::size_t>(text.size(), static_cast<std::size_t>(cols + 1 - x)));
  // Room is made only for the characters that land in cells; a bell or a line feed typed in
  // insert mode must not shift the row.
  const int placed = static_cast<int>(std::count_if(part.begin(), part.end(), [](char c) { return !IsActionCode(c); }));
  HiddenPointer hidden;
  view.Doc().InsertCells(x, y, cols, placed, Inked(' ', CurrentInk(ed)));
  view.Write(part, CurrentInk(ed));
}

void DeleteChar(EditorContext& ed) {
  DocumentView& view = *ed.View;
  HiddenPointer hidden;
  view.Doc().DeleteCells(view.CursorX(), view.CursorY(), view.Doc().Cols(), 1, Inked(' ', CurrentInk(ed)));
}

void EraseLeft(EditorContext& ed) {
  if (ed.InsertMode) {
    ed.View->Write("\b", CurrentInk(ed));
    DeleteChar(ed);
  } else {
    ed.View->Write("\b \b", CurrentInk(ed));
  }
}
