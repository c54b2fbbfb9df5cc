#include "screenfile/load.h"

#include <string>

#include "editor/screen_windows.h"
#include "editor/state.h"
#include "platform/dos/dos_files.h"
#include "platform/dos/dos_path.h"
#include "platform/pc/mouse.h"
#include "platform/base/text.h"
#include "platform/pc/video.h"
#include "platform/toolkit/window.h"
#include "platform/dos/file_helpers.h"
#include "screenfile/interpreter.h"

namespace {

constexpr std::size_t BlockSize = 512;
constexpr std::uint8_t LineFeed = 10, BackQuote = 96, Escape = 27;
constexpr int BottomRow = 23;

// Writes a line of text into the editing window at the cursor, in CurrentAttr.
void WriteLine(std::string_view text) {
  CursorWrite(text);
  CursorWrite("\r\n");
}

// Passes a block's bytes to the interpreter: a line feed on the bottom row is dropped (so a
// file's last line end does not scroll), and a back quote stands for ESC.
void RenderBlock(const std::uint8_t* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    std::uint8_t b = bytes[i];
    if (b == LineFeed && WhereY() == BottomRow) continue;
    TermEmulator(b == BackQuote ? Escape : b);
  }
}

// Reads the open file block by block into the interpreter. A failed read is reported in the
// drawing; one that brings no bytes ends the reading, since reading on would fail at the same place.
void RenderFile(DosFile& file) {
  std::uint8_t block[BlockSize];
  while (true) {
    std::size_t got = 0;
    file.BlockRead(block, BlockSize, got);
    bool failed = file.IoResult() != 0;
    if (failed) WriteLine("Error reading File");
    RenderBlock(block, got);
    if (got < BlockSize) return;
  }
}

// The load command's starting text: the directory of the current name and "*.A??".
std::string DefaultLoadPattern() {
  std::string dir = FSplit(State->ScreenFileName.View()).dir;
  return dir.empty() ? std::string("*.A??") : AddBackslash(dir) + "*.A??";
}

// The drawing becomes what the file left in the editing window, the cursor where it stands.
void TakeWindowIntoDrawing() {
  const Window& w = *State->EditWindow;
  Document& doc = State->Drawing;
  doc.Clear(ViewRows, Cell{' ', BlankAttr});
  for (int y = 1; y <= w.Height(); ++y)
    for (int x = 1; x <= w.Width(); ++x) doc.Put(x, y, Video.At(w.X1() + x - 1, w.Y1() + y - 1));
  State->View.GotoCell(WhereX(), WhereY());
}

}  // namespace

void LoadCommand() {
  std::string text = DefaultLoadPattern();
  if (!State->Hooks.askFileName("FileName: ", true, true, 55, text)) return;
  if (IsWildcard(text)) text = State->Hooks.pickScreenFile(text);
  if (text.empty() || !FileExists(text)) return;
  State->ScreenFileName.Assign(text);
  LoadScreen(State->ScreenFileName.View());
}

void LoadScreen(std::string_view name) {
  HidePointer();
  if (name.empty() || !FileExists(name) || IsDevice(name)) {
    CursorWrite("\a\a\a");
    ShowPointerIfMouse();
    return;
  }
  SelectEditWindow();
  SetOutputAttr(BlankAttr);
  ClrScr();
  CursorShape(CursorFullBlock);
  ResetTermEmulator();
  DosFile file;
  Assign(file, name);
  if (!OpenWithRetry(file, 1)) {
    WriteLine("Cannot Open TxtFile " + std::string(name));
  } else {
    GotoXY(1, 1);
    RenderFile(file);
    file.Close();
    if (file.IoResult() != 0) WriteLine("Error closing TxtFile");
  }
  TakeWindowIntoDrawing();
  std::uint8_t attr = TermCurrentAttr();
  State->EditWindow->SetTextAttr(attr, attr);
  ShowColorSample();
  ShowPosition();
  SelectEditWindow();
  ShowPointerIfMouse();
}
