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

constexpr std::string_view NotLoadedHeader = "[ Not Loaded ]";
// Written after what was read of a file whose load Esc stopped.
constexpr std::string_view LoadStoppedNote = "\r\nLoad stopped with Esc: the rest of the file was not read\r\n";
// The question before a load replaces a drawing changed since it was saved.
constexpr std::string_view LoadUnsavedHeader = "[ Load: drawing not saved ]";

using Failure = HostFileRead::Failure;

// Why a file cannot be loaded, in words, by what a look at its name or its reading met; empty when
// it is loaded (a file that could not be opened or read to its end too: the lines that say so are
// drawn).
std::string WhyNotLoadable(std::string_view name, Failure failed) {
  switch (failed) {
    case Failure::NotFound: return name.empty() ? "no file name" : "no such file";
    case Failure::IsDirectory: return "it is a directory";
    case Failure::NotRegular: return "it is a device or a pipe, not a file";
    case Failure::TooLarge: return "larger than " + std::to_string(MaxScreenFileBytes >> 20) + " MB, more than any screen";
    case Failure::Locked:
    case Failure::CannotOpen:
    case Failure::ReadFailed:
    case Failure::None: break;
  }
  return "";
}

// What a file read whole brought for the drawing: its bytes, and the lines for what failed.
FileBytes BytesToDraw(std::string_view name, HostFileRead& read) {
  FileBytes file;
  if (read.failed == Failure::Locked || read.failed == Failure::CannotOpen)
    file.errors = "Cannot Open TxtFile " + std::string(name) + "\r\n";
  if (read.failed == Failure::ReadFailed) file.errors = "Error reading File\r\n";
  file.bytes = std::move(read.bytes);
  return file;
}

// What a look at the name finds before anything is read.
Failure LookAt(std::string_view name) { return LookAtNamedFile(name, NameSpelling::Dos, MaxScreenFileBytes); }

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
  if (const std::string why = WhyNotLoadable(text, LookAt(text)); !why.empty()) {
    HiddenPointer hidden;
    return RefuseLoad(text, why);
  }
  ed.ScreenFileName.Assign(text);
  LoadScreen(ed, loads, ed.ScreenFileName.View());
}

bool StartLoadFails(std::string_view name) {
  if (IsWildcard(name) || name.empty()) return false;
  const Failure failed = LookAt(name);
  return failed == Failure::IsDirectory || failed == Failure::NotRegular;
}

void LoadScreen(EditorContext& ed, LoadMemory* loads, std::string_view name) {
  HiddenPointer hidden;
  HostFileRead fileRead = ReadNamedFile(name, NameSpelling::Dos, MaxScreenFileBytes);
  if (const std::string why = WhyNotLoadable(name, fileRead.failed); !why.empty()) {
    RefuseLoad(name, why);
    return;
  }
  const FileBytes file = BytesToDraw(name, fileRead);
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
  if (file.errors.empty() && !read.stopped) NoteDrawingIsFile(*ed.Edited, SpelledAsFound(name));
  ShowWhereTheFileIs(*ed.View, read.cursorX, read.cursorY);
  ed.EditWindow->SetTextAttr(read.attr, read.attr);
  ShowColorSample(ed);
  ShowPosition(ed);
  SelectEditWindow(ed);
}
