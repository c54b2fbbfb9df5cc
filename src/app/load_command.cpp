#include "app/load_command.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/load_progress.h"
#include "editor/edited_drawing.h"
#include "editor/screen_windows.h"
#include "dialog/prompts.h"
#include "editor/editor_context.h"
#include "popup/picker.h"
#include "platform/base/text.h"
#include "platform/dos/dos_files.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/file_helpers.h"
#include "platform/pc/arena.h"
#include "platform/pc/console.h"
#include "platform/pc/mouse.h"
#include "platform/toolkit/window.h"
#include "platform/pc/keyboard.h"
#include "screenfile/screen_file.h"

namespace {

constexpr std::size_t BlockSize = 512;
// A wait of the music is cut into slices this long, so that a key stops it at once.
constexpr unsigned WaitSlice = 20;

// Shows the drawing as far as the file has drawn it: the first rows while it fits in the window,
// else the rows that end at the cursor's row, with the cursor where the file left it.
void ShowWhereTheFileIs(DocumentView& view, int cursorX, int cursorY) {
  const int top = view.Doc().Rows() <= view.Height() ? 1 : cursorY - view.Height() + 1;
  view.ShowFrom(top, cursorX, cursorY);
}

// The PC's speaker for the music of a file being loaded. Before it sounds or waits, the drawing so
// far goes on the screen, so the picture stands there while its music plays. A key pressed while
// the music plays stops it for the rest of the file (the key stays for the editor).
class LoadSpeaker : public MusicSpeaker {
 public:
  explicit LoadSpeaker(std::function<void()> show) : show_(std::move(show)) {}
  void Sound(unsigned hz) override {
    if (KeyWaiting()) return;
    show_();
    ::Sound(hz);
  }
  void NoSound() override { ::NoSound(); }
  void Delay(unsigned ms) override {
    if (stopped_) return;
    show_();
    while (ms > 0 && !KeyWaiting()) {
      const unsigned slice = std::min(ms, WaitSlice);
      ::Delay(slice);
      ms -= slice;
    }
  }
  bool Stopped() const override { return stopped_; }

 private:
  // True once a key has come (and from then on); the speaker is silenced then.
  bool KeyWaiting() {
    if (!stopped_ && KeyPressed()) {
      stopped_ = true;
      ::NoSound();
    }
    return stopped_;
  }
  std::function<void()> show_;
  bool stopped_ = false;
};

// What reading a file brought: its bytes, and the error lines to write after them.
struct FileBytes {
  std::vector<std::uint8_t> bytes;
  std::string errors;
};

// Reads the open file block by block. A failed read is reported after the bytes read so far;
// one that brings no bytes ends the reading, since reading on would fail at the same place.
// False, and the reading stopped, once the file holds more than any screen file could.
bool ReadWholeFile(DosFile& file, FileBytes& read) {
  std::uint8_t block[BlockSize];
  while (true) {
    std::size_t got = 0;
    file.BlockRead(block, BlockSize, got);
    if (file.IoResult() != 0) read.errors += "Error reading File\r\n";
    read.bytes.insert(read.bytes.end(), block, block + got);
    if (read.bytes.size() > MaxScreenFileBytes) return false;
    if (got < BlockSize) return true;
  }
}

constexpr std::string_view NotLoadedHeader = "[ Not Loaded ]";
// Written after what was read of a file whose load Esc stopped.
constexpr std::string_view LoadStoppedNote = "\r\nLoad stopped with Esc: the rest of the file was not read\r\n";
// The question before a load replaces a drawing changed since it was saved.
constexpr std::string_view LoadUnsavedHeader = "[ Load: drawing not saved ]";

// Why a name cannot be loaded, in words; empty when it names a file.
std::string WhyNotLoadable(std::string_view name) {
  if (name.empty()) return "no file name";
  if (NamesADirectory(name)) return "it is a directory";
  if (NamesASpecialFile(name)) return "it is a device or a pipe, not a file";
  if (!FileExists(name)) return "no such file";
  return "";
}

// What a name that cannot be loaded gets: three bells, a notice saying why, and the drawing as it
// was.
void RefuseLoad(std::string_view name, std::string_view why) {
  CursorWrite("\a\a\a");
  ShowNotice("Cannot load " + EscapeControls(name) + ": " + std::string(why), NotLoadedHeader);
}

// The load command's starting text: the directory of the current name and "*.A??".
std::string DefaultLoadPattern(const EditorContext& ed) {
  std::string dir = FSplit(ed.ScreenFileName.View()).dir;
  return dir.empty() ? std::string("*.A??") : AddBackslash(dir) + "*.A??";
}

}  // namespace

void StartLoads(LoadMemory*& loads) {
  EndLoads(loads);
  loads = ArenaNew<LoadMemory>();
}

void EndLoads(LoadMemory*& loads) {
  ArenaDelete(loads);
  loads = nullptr;
}

void LoadCommand(EditorContext& ed, LoadMemory* loads) {
  if (DrawingChanged(*ed.Edited) && AskYesNo(LoadUnsavedHeader, false) != 1) return;
  std::string text = DefaultLoadPattern(ed);
  if (!AskFileName("FileName: ", false, true, 55, text)) return;
  if (IsWildcard(text)) text = PickScreenFile(text);
  if (text.empty()) return;
  if (const std::string why = WhyNotLoadable(text); !why.empty()) {
    HiddenPointer hidden;
    return RefuseLoad(text, why);
  }
  ed.ScreenFileName.Assign(text);
  LoadScreen(ed, loads, ed.ScreenFileName.View());
}

bool StartLoadFails(std::string_view name) {
  return !IsWildcard(name) && !name.empty() && (NamesADirectory(name) || NamesASpecialFile(name));
}

void LoadScreen(EditorContext& ed, LoadMemory* loads, std::string_view name) {
  HiddenPointer hidden;
  if (const std::string why = WhyNotLoadable(name); !why.empty()) {
    RefuseLoad(name, why);
    return;
  }
  FileBytes file;
  DosFile dosFile;
  Assign(dosFile, name);
  if (!OpenWithRetry(dosFile, 1)) {
    file.errors = "Cannot Open TxtFile " + std::string(name) + "\r\n";
  } else if (!dosFile.IsRegularFile()) {
    // The check is made on the open file itself (opened without waiting for a writer), so a name
    // swapped for a pipe or a device since the check above is refused the same way.
    dosFile.Close();
    dosFile.IoResult();
    RefuseLoad(name, "it is a device or a pipe, not a file");
    return;
  } else {
    const bool whole = ReadWholeFile(dosFile, file);
    dosFile.Close();
    if (dosFile.IoResult() != 0) file.errors += "Error closing TxtFile\r\n";
    if (!whole) {
      RefuseLoad(name, "larger than " + std::to_string(MaxScreenFileBytes >> 20) + " MB, more than any screen");
      return;
    }
  }
  SelectEditWindow(ed);
  SetOutputAttr(BlankAttr);
  CursorShape(CursorFullBlock);
  // The file is drawn on the drawing as a terminal with scrollback would draw it; the position
  // saved by ESC[s and the music settings carry over from the file before.
  const TermInterpreter* drawing = nullptr;  // the interpreter, once the reading has made it
  LoadSpeaker speaker([&drawing, &ed] {
    ShowWhereTheFileIs(*ed.View, drawing->CursorX(), drawing->CursorY());
    ShowFrame();
  });
  LoadMemory fresh;
  LoadMemory& carried = loads ? *loads : fresh;
  MusicPlayer player(speaker, carried.music);
  ScreenReadOptions options;
  options.bell = [&speaker] {
    if (!speaker.Stopped()) Bell();
  };
  options.music = &player;
  options.saved = carried.saved;
  options.trailer = file.errors;
  options.started = [&drawing](const TermInterpreter& term) { drawing = &term; };
  LoadProgress progress(ed);
  options.proceed = [&progress](std::size_t done, std::size_t total) { return progress.Proceed(done, total); };
  options.stoppedNote = LoadStoppedNote;
  const ScreenRead read = ReadScreen(file.bytes, name, *ed.Drawing, options);
  carried.saved = read.saved;
  *ed.Info = read.info;
  // A file read whole is the drawing's file from now on (the one a quick save writes).
  if (file.errors.empty() && !read.stopped) NoteDrawingIsFile(*ed.Edited, name);
  ShowWhereTheFileIs(*ed.View, read.cursorX, read.cursorY);
  ed.EditWindow->SetTextAttr(read.attr, read.attr);
  ShowColorSample(ed);
  ShowPosition(ed);
  SelectEditWindow(ed);
}
