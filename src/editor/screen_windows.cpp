#include "editor/screen_windows.h"

#include "editor/state.h"
#include "platform/base/text.h"
#include "platform/pc/console.h"
#include "platform/pc/mouse.h"
#include "platform/pc/video.h"

namespace {

// Where the title line shows the current file's name: its free stretch before the line-drawing
// mode's indicator.
constexpr int FileNameCol = 17;
constexpr std::size_t FileNameWidth = 28;
// Where the title line shows the help hint, or the drawing tool in its place.
constexpr std::string_view HelpHint = "Press Alt-H for Help";
constexpr int HelpHintCol = 57;
constexpr std::size_t HelpHintWidth = 22;

// Four bells, then the program ends with the code.
[[noreturn]] void FailWindow(int exitCode) {
  CursorWrite("\a\a\a\a");
  Halt(exitCode);
}

// Steps 1 to 3 of every refresh: hide the pointer, let the editing window remember its cursor
// (unless skipped), and make the status window current in the status attribute.
void BeginStatusField(bool selectEdit) {
  HidePointer();
  if (selectEdit) SelectEditWindow();
  State->StatusWindow->Select();
  SetOutputAttr(StatusAttr);
}

// Writes a field at (col, row) of the status window and shows the pointer again.
void WriteField(int col, int row, std::string_view text) {
  GotoXY(col, row);
  CursorWrite(text);
  ShowPointerIfMouse();
}

// Brings the editing window up to date with the drawing before a frame is shown, and the
// screen's colour mode with the drawing's: bit 7 a bright background in iCE colours.
void RefreshView() {
  if (!State) return;
  State->View->Refresh();
  Video.iceColors = State->Info->iceColors;
}

}  // namespace

void CreateEditWindow() {
  State->EditWindow = Window::Create(1, ViewTop, DrawingCols, ScreenRows, EditorColors, WinClear);
  if (!State->EditWindow) FailWindow(15);
  State->EditWindow->Draw();
  SetOutputAttr(BlankAttr);
  ClrScr();
  State->Drawing->Clear(ViewRows, Cell{' ', BlankAttr});
  State->View->Attach(*State->EditWindow);
  SetScreenUpdate(RefreshView);
}

void EraseEditWindow() {
  SetScreenUpdate(nullptr);
  State->View->Detach();
  EraseWindow(State->EditWindow);
}

void CreateStatusWindow() {
  State->StatusWindow = Window::Create(1, 1, ScreenCols, StatusRows, EditorColors, WinClear);
  if (!State->StatusWindow) FailWindow(16);
  State->StatusWindow->Draw();
  SetOutputAttr(StatusAttr);
  ClrScr();
  SetOutputAttr(StatusAttr);
  CursorWrite(TitleText);
  CursorWrite("\r\n");
  CursorWrite(StatusText);
  ShowCharSet();
}

void EraseWindow(Window*& w) {
  if (!w) return;
  w->Erase();
  Window::Dispose(w);
  w = nullptr;
}

void SelectEditWindow() { State->EditWindow->Select(); }

void ShowPosition() {
  HidePointer();
  SelectEditWindow();
  const int x = State->View->CursorX(), y = State->View->CursorY();
  BeginStatusField(false);
  // Rows from 1000 on take the column of the closing parenthesis, which then moves one right.
  const std::string row = LongToStr(y);
  WriteField(4, 2, PadLeft(LongToStr(x), ' ', 3) + "," + (row.size() > 3 ? row + ")" : PadLeft(row, ' ', 3) + ") "));
  // In Half blocks the keyboard's pixel: the upper or lower half of the cell.
  const DrawingTools& tools = State->tools;
  const char half = tools.pixelHalf == 0 ? '\xDF' : '\xDC';
  BeginStatusField(false);
  WriteField(13, 2, std::string(1, tools.tool == Tool::HalfBlocks ? half : ' '));
}

void ShowTool() {
  const DrawingTools& tools = State->tools;
  std::string text(HelpHint);
  if (tools.tool != Tool::Cursor) {
    text = "Tool: " + std::string(ToolNames[static_cast<int>(tools.tool)]);
    const bool shape = tools.tool >= Tool::Line && tools.tool <= Tool::Fill;
    if (shape && tools.pixels) text += " \xDF\xDC";
  }
  BeginStatusField(true);
  WriteField(HelpHintCol, 1, PadRight(text, ' ', HelpHintWidth));
}

void ShowColorSample() {
  HidePointer();
  SelectEditWindow();
  std::uint8_t sample = OutputAttr();
  State->StatusWindow->Select();
  SetOutputAttr(sample);
  WriteField(14, 2, State->Info->iceColors ? " iCE " : "Color");
}

void ShowInsertMode() {
  BeginStatusField(true);
  WriteField(21, 2, State->InsertMode ? "Ins" : "Ovr");
}

void ShowDrawMode() {
  BeginStatusField(true);
  std::uint16_t mode = State->DrawMode;
  std::string field = mode >= 1 && mode <= 4 ? PadRight(State->CharSetTable[mode].View().substr(0, 6), ' ', 6)
                                             : std::string(6, ' ');
  WriteField(46, 1, field);
}

void ShowFileName() {
  const EditedDrawing& e = *State->Edited;
  std::string name = e.file.substr(e.file.find_last_of('/') + 1);
  const std::string mark = DrawingChanged() ? "*" : "";
  name = name.substr(0, FileNameWidth - mark.size()) + mark;
  BeginStatusField(true);
  WriteField(FileNameCol, 1, PadRight(name, ' ', FileNameWidth));
}

void ShowCharSet() {
  BeginStatusField(false);
  const ShortString& set = State->CharSetTable[State->CurrentSet];
  for (int i = 1; i <= 10 && i <= static_cast<int>(set.size()); ++i) {
    GotoXY(i <= 9 ? 34 + 4 * i : 75, 2);
    CursorWrite(std::string(1, set[i - 1]));
  }
  WriteField(30, 2, PadLeft(LongToStr(State->CurrentSet), ' ', 2));
}
