#include "screenfile/load.h"

#include <algorithm>
#include <functional>
#include <string>

#include "editor/screen_windows.h"
#include "editor/state.h"
#include "platform/base/text.h"
#include "platform/dos/dos_files.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/file_helpers.h"
#include "platform/pc/arena.h"
#include "platform/pc/console.h"
#include "platform/pc/mouse.h"
#include "platform/toolkit/window.h"
#include "screenfile/interpreter.h"

namespace {

constexpr std::size_t BlockSize = 512;
constexpr std::uint8_t BackQuote = 96, Escape = 27;

// Shows the drawing as far as the file has drawn it: the first rows while it fits in the window,
// else the rows that end at the cursor's row, with the cursor where the file left it.
void ShowWhereTheFileIs(const TermInterpreter& term) {
  DocumentView& view = *State->View;
  const int top = view.Doc().Rows() == ViewRows ? 1 : term.CursorY() - ViewRows + 1;
  view.ShowFrom(top, term.CursorX(), term.CursorY());
}

// The PC's speaker for the music of a file being loaded. Before it sounds or waits, the drawing so
// far goes on the screen, so the picture stands there while its music plays.
class LoadSpeaker : public MusicSpeaker {
 public:
  explicit LoadSpeaker(std::function<void()> show) : show_(std::move(show)) {}
  void Sound(unsigned hz) override {
    show_();
    ::Sound(hz);
  }
  void NoSound() override { ::NoSound(); }
  void Delay(unsigned ms) override {
    show_();
    ::Delay(ms);
  }

 private:
  std::function<void()> show_;
};

// Writes a line of text into the drawing at the cursor, in the attribute in force.
void WriteLine(TermInterpreter& term, std::string_view text) {
  term.WriteText(text);
  term.WriteText("\r\n");
}

// Passes a block's bytes to the interpreter; a back quote stands for ESC.
void RenderBlock(TermInterpreter& term, std::uint8_t* bytes, std::size_t count) {
  std::replace(bytes, bytes + count, BackQuote, Escape);
  term.Write(std::span<const std::uint8_t>(bytes, count));
}

// Reads the open file block by block into the interpreter. A failed read is reported in the
// drawing; one that brings no bytes ends the reading, since reading on would fail at the same place.
void RenderFile(TermInterpreter& term, DosFile& file) {
  std::uint8_t block[BlockSize];
  while (true) {
    std::size_t got = 0;
    file.BlockRead(block, BlockSize, got);
    bool failed = file.IoResult() != 0;
    if (failed) WriteLine(term, "Error reading File");
    RenderBlock(term, block, got);
    if (got < BlockSize) return;
  }
}

// The load command's starting text: the directory of the current name and "*.A??".
std::string DefaultLoadPattern() {
  std::string dir = FSplit(State->ScreenFileName.View()).dir;
  return dir.empty() ? std::string("*.A??") : AddBackslash(dir) + "*.A??";
}

}  // namespace

void StartLoads() {
  EndLoads();
  State->Loads = ArenaNew<LoadMemory>();
}

void EndLoads() {
  ArenaDelete(State->Loads);
  State->Loads = nullptr;
}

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
  CursorShape(CursorFullBlock);
  // The file is drawn on the drawing as a terminal with scrollback would draw it; the position
  // saved by ESC[s and the music settings carry over from the file before.
  Document& doc = *State->Drawing;
  doc.Clear(ViewRows, Cell{' ', BlankAttr});
  TermInterpreter* drawing = nullptr;  // the interpreter below, which needs the player first
  LoadSpeaker speaker([&drawing] {
    ShowWhereTheFileIs(*drawing);
    ShowFrame();
  });
  LoadMemory fresh;
  LoadMemory& carried = State->Loads ? *State->Loads : fresh;
  MusicPlayer player(speaker, carried.music);
  TermInterpreter term(doc, TermHooks{[] { Bell(); }, &player}, carried.saved);
  drawing = &term;
  DosFile file;
  Assign(file, name);
  if (!OpenWithRetry(file, 1)) {
    WriteLine(term, "Cannot Open TxtFile " + std::string(name));
  } else {
    RenderFile(term, file);
    file.Close();
    if (file.IoResult() != 0) WriteLine(term, "Error closing TxtFile");
  }
  term.Finish();
  carried.saved = term.Saved();
  ShowWhereTheFileIs(term);
  std::uint8_t attr = term.Attr();
  State->EditWindow->SetTextAttr(attr, attr);
  ShowColorSample();
  ShowPosition();
  SelectEditWindow();
  ShowPointerIfMouse();
}
