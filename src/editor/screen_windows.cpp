#include "editor/screen_windows.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "editor/editor_context.h"
#include "platform/base/text.h"
#include "platform/pc/console.h"
#include "platform/pc/mouse.h"
#include "platform/pc/video.h"

namespace {

// Where the title line shows the current file's name: its free stretch before the line-drawing
// mode's indicator.
constexpr int FileNameCol = 17;
constexpr std::size_t FileNameWidth = 28;
// The position field's room on the status line: "(" at column 3, then three digits, a comma,
// three digits and ")" and a blank; four-digit columns or rows take the blank, and both together
// the column of the half-block pixel's mark.
constexpr std::size_t PositionFieldRoom = 9;
constexpr int PixelMarkCol = 13;
// Where the title line shows the help hint, or the drawing tool in its place.
constexpr std::string_view HelpHint = "Press Alt-H for Help";
constexpr int HelpHintCol = 57;
constexpr std::size_t HelpHintWidth = 22;

// A column or row as the position field shows it: at least three characters, blanks before.
std::string PositionNumber(int n) {
  const std::string digits = LongToStr(n);
  return digits.size() >= 3 ? digits : PadLeft(digits, ' ', 3);
}

// Four bells, then the program ends with the code.
[[noreturn]] void FailWindow(int exitCode) {
  CursorWrite("\a\a\a\a");
  Halt(exitCode);
}

// Steps 2 and 3 of every refresh (the pointer is hidden first): let the editing window remember
// its cursor (unless skipped), and make the status window current in the status attribute.
void BeginStatusField(EditorContext& ed, bool selectEdit) {
  if (selectEdit) SelectEditWindow(ed);
  ed.StatusWindow->Select();
  SetOutputAttr(StatusAttr);
}

// Writes a field at (col, row) of the status window.
void WriteField(int col, int row, std::string_view text) {
  GotoXY(col, row);
  CursorWrite(text);
}

// The title and status lines span the screen's width, the editing window every other row and
// column: after a change of the screen's size they are laid out anew, beneath any pop-up, and
// the view keeps the cursor's cell in sight.
void FitWindowsToScreen(EditorContext& ed) {
  Window* edit = ed.EditWindow.get();
  if (!edit || (edit->X2() == Video.Cols() && edit->Y2() == Video.Rows())) return;
  DocumentView& view = *ed.View;
  const int x = view.CursorX(), y = view.CursorY();
  if (ed.StatusWindow) ed.StatusWindow->Relayout(Video.Cols(), StatusRows, Cell{' ', StatusAttr});
  if (!edit->Relayout(Video.Cols(), Video.Rows(), Cell{' ', BlankAttr})) return;
  view.Invalidate();
  view.GotoCell(x, y);
}

// Brings the editing window up to date with the screen's size and the drawing before a frame is
// shown, and the screen's colour mode with the drawing's: bit 7 a bright background in iCE colours.
void RefreshView(EditorContext& ed) {
  FitWindowsToScreen(ed);
  ed.View->Refresh();
  Video.iceColors = ed.Info->iceColors;
  Video.palette = ed.Info->palette;
}

}  // namespace

void CreateEditWindow(EditorContext& ed) {
  ed.EditWindow.reset(Window::Create(1, ViewTop, Video.Cols(), Video.Rows(), EditorColors, WinClear));
  if (!ed.EditWindow) FailWindow(15);
  ed.EditWindow->Draw();
  SetOutputAttr(BlankAttr);
  ClrScr();
  // The empty drawing takes every row the window shows (23 on the original screen).
  ed.Drawing->Clear(std::max(ViewRows, ed.EditWindow->Height()), Cell{' ', BlankAttr});
  ed.View->Attach(*ed.EditWindow);
  SetScreenUpdate([&ed] { RefreshView(ed); });
}

void EraseEditWindow(EditorContext& ed) {
  SetScreenUpdate(nullptr);
  ed.View->Detach();
  EraseWindow(ed.EditWindow);
}

void CreateStatusWindow(EditorContext& ed) {
  ed.StatusWindow.reset(Window::Create(1, 1, Video.Cols(), StatusRows, EditorColors, WinClear));
  if (!ed.StatusWindow) FailWindow(16);
  ed.StatusWindow->Draw();
  SetOutputAttr(StatusAttr);
  ClrScr();
  SetOutputAttr(StatusAttr);
  CursorWrite(TitleText);
  CursorWrite("\r\n");
  CursorWrite(StatusText);
  ShowCharSet(ed);
}

void EraseWindow(Owned<Window>& w) {
  if (!w) return;
  w->Erase();
  w.reset();
}

void SelectEditWindow(EditorContext& ed) { ed.EditWindow->Select(); }

void ShowPosition(EditorContext& ed) {
  HiddenPointer hidden;
  SelectEditWindow(ed);
  const int x = ed.View->CursorX(), y = ed.View->CursorY();
  BeginStatusField(ed, false);
  // Columns and rows from 1000 on take one column more each, the rest of the field moving right
  // into the blanks before the colour sample; what a longer field wrote before is blanked.
  const std::string field = PositionNumber(x) + "," + PositionNumber(y) + ")";
  WriteField(4, 2, PadRight(field, ' ', PositionFieldRoom));
  if (field.size() > PositionFieldRoom) return;
  // In Half blocks the keyboard's pixel: the upper or lower half of the cell.
  const DrawingTools& tools = ed.tools;
  const char half = tools.pixelHalf == 0 ? '\xDF' : '\xDC';
  WriteField(PixelMarkCol, 2, std::string(1, tools.tool == Tool::HalfBlocks ? half : ' '));
}

void ShowTool(EditorContext& ed) {
  HiddenPointer hidden;
  const DrawingTools& tools = ed.tools;
  std::string text(HelpHint);
  if (tools.tool != Tool::Cursor) {
    text = "Tool: " + std::string(ToolNames[static_cast<int>(tools.tool)]);
    const bool shape = tools.tool >= Tool::Line && tools.tool <= Tool::Fill;
    if (shape && tools.pixels) text += " \xDF\xDC";
  }
  BeginStatusField(ed, true);
  WriteField(HelpHintCol, 1, PadRight(text, ' ', HelpHintWidth));
}

void ShowColorSample(EditorContext& ed) {
  HiddenPointer hidden;
  SelectEditWindow(ed);
  std::uint8_t sample = OutputAttr();
  ed.StatusWindow->Select();
  SetDrawingOutputAttr(sample);
  const std::string_view text = ed.Info->iceColors ? " iCE " : "Color";
  WriteField(14, 2, text);
  if (!ed.InkExact) return;
  std::vector<Cell> exact;
  for (const char c : text) exact.push_back(Inked(static_cast<std::uint8_t>(c), CurrentInk(ed)));
  PutCellsBeneath(*ed.StatusWindow, ed.StatusWindow->X1() + 13, ed.StatusWindow->Y1() + 1, exact);
}

void ShowInsertMode(EditorContext& ed) {
  HiddenPointer hidden;
  BeginStatusField(ed, true);
  WriteField(21, 2, ed.InsertMode ? "Ins" : "Ovr");
}

void ShowDrawMode(EditorContext& ed) {
  HiddenPointer hidden;
  BeginStatusField(ed, true);
  std::uint16_t mode = ed.DrawMode;
  std::string field = mode >= 1 && mode <= 4 ? PadRight(ed.CharSetTable[mode].View().substr(0, 6), ' ', 6)
                                             : std::string(6, ' ');
  WriteField(46, 1, field);
}

void ShowFileName(EditorContext& ed) {
  HiddenPointer hidden;
  const EditedDrawing& e = *ed.Edited;
  std::string name = EscapeControls(e.file.substr(e.file.find_last_of('/') + 1));
  const std::string mark = DrawingChanged(*ed.Edited) ? "*" : "";
  name = name.substr(0, FileNameWidth - mark.size()) + mark;
  BeginStatusField(ed, true);
  WriteField(FileNameCol, 1, PadRight(name, ' ', FileNameWidth));
}

void ShowStatusNote(EditorContext& ed, std::string_view note) {
  constexpr int NoteCol = 36;
  HiddenPointer hidden;
  BeginStatusField(ed, false);
  if (!note.empty()) {
    WriteField(NoteCol, 2, PadRight(note, ' ', StatusText.size() - (NoteCol - 1)));
    return;
  }
  WriteField(NoteCol, 2, StatusText.substr(NoteCol - 1));
  ShowCharSet(ed);
}

void ShowCharSet(EditorContext& ed) {
  HiddenPointer hidden;
  BeginStatusField(ed, false);
  const ShortString& set = ed.CharSetTable[ed.CurrentSet];
  for (int i = 1; i <= 10 && i <= static_cast<int>(set.size()); ++i) {
    GotoXY(i <= 9 ? 34 + 4 * i : 75, 2);
    CursorWrite(std::string(1, set[i - 1]));
  }
  WriteField(30, 2, PadLeft(LongToStr(ed.CurrentSet), ' ', 2));
}
