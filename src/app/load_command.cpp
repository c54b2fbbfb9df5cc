#include "app/load_command.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "editor/edited_drawing.h"
#include "editor/screen_windows.h"
#include "dialog/prompts.h"
#include "editor/editor_context.h"
#include "popup/picker.h"
#include "platform/base/text.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/file_helpers.h"
#include "platform/host/host_files.h"
#include "platform/pc/arena.h"
#include "platform/pc/console.h"
#include "platform/pc/mouse.h"
#include "platform/toolkit/window.h"
#include "platform/pc/keyboard.h"
#include "screenfile/screen_file.h"

namespace {

// A wait of the music is cut into slices this long, so that a key stops it at once.
constexpr unsigned WaitSlice = 20;

// Shows the drawing as far as the file has drawn it: the first rows while it fits in the window,
// else the rows that end at the cursor's row, with the cursor where the file left it.
void ShowWhereTheFileIs(DocumentView& view, int cursorX, int cursorY) {
  const int top = view.Doc().Rows() == ViewRows ? 1 : cursorY - ViewRows + 1;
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

constexpr std::string_view NotLoadedHeader = "[ Not Loaded ]";

// Why a file cannot be loaded, in words; empty when what was read is drawn (with the lines that
// say what failed when it could not be opened or read to its end).
std::string WhyNotLoadable(std::string_view name, HostFileRead& read, FileBytes& file) {
  using Failure = HostFileRead::Failure;
  switch (read.failed) {
    case Failure::NotFound: return name.empty() ? "no file name" : "no such file";
    case Failure::IsDirectory: return "it is a directory";
    case Failure::NotRegular: return "it is a device or a pipe, not a file";
    case Failure::TooLarge: return "larger than " + std::to_string(MaxScreenFileBytes >> 20) + " MB, more than any screen";
    case Failure::Locked:
    case Failure::CannotOpen: file.errors = "Cannot Open TxtFile " + std::string(name) + "\r\n"; break;
    case Failure::ReadFailed: file.errors = "Error reading File\r\n"; break;
    case Failure::None: break;
  }
  file.bytes = std::move(read.bytes);
  return "";
}

// What a name that cannot be loaded gets: three bells, a notice saying why, and the drawing as it
// was.
void RefuseLoad(std::string_view name, std::string_view why) {
  CursorWrite("\a\a\a");
  ShowNotice("Cannot load " + std::string(name) + ": " + std::string(why), NotLoadedHeader);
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
  std::string text = DefaultLoadPattern(ed);
  if (!AskFileName("FileName: ", true, true, 55, text)) return;
  if (IsWildcard(text)) text = PickScreenFile(text);
  if (text.empty() || !FileExists(text)) return;
  ed.ScreenFileName.Assign(text);
  LoadScreen(ed, loads, ed.ScreenFileName.View());
}

void LoadScreen(EditorContext& ed, LoadMemory* loads, std::string_view name) {
  HiddenPointer hidden;
  FileBytes file;
  HostFileRead fileRead = ReadNamedFile(name, NameSpelling::Dos, MaxScreenFileBytes);
  if (const std::string why = WhyNotLoadable(name, fileRead, file); !why.empty()) {
    RefuseLoad(name, why);
    return;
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
  const ScreenRead read = ReadScreen(file.bytes, name, *ed.Drawing, options);
  carried.saved = read.saved;
  *ed.Info = read.info;
  // A file read whole is the drawing's file from now on (the one a quick save writes).
  if (file.errors.empty()) NoteDrawingIsFile(*ed.Edited, name);
  ShowWhereTheFileIs(*ed.View, read.cursorX, read.cursorY);
  ed.EditWindow->SetTextAttr(read.attr, read.attr);
  ShowColorSample(ed);
  ShowPosition(ed);
  SelectEditWindow(ed);
}
