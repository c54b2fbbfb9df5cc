#include "app/edit_history.h"

#include "app/recovery.h"
#include "editor/command_codes.h"
#include "editor/edited_drawing.h"
#include "editor/screen_windows.h"
#include "editor/state.h"
#include "platform/pc/console.h"
#include "platform/pc/keyboard.h"

namespace {

// Typed characters, the character sets' included, that go on from the last one join its step.
bool IsTyping(CommandCode code) { return code == Cmd::TypeChar || (code >= Cmd::SetChar1 && code <= Cmd::SetChar10); }

CursorAt Cursor() { return {State->View->CursorX(), State->View->CursorY()}; }

class EditHistoryWatch : public CommandWatch {
 public:
  void Before(const CommandRow&, const CommandCall&) override { before_ = Cursor(); }

  void After(const CommandRow&, const CommandCall& call) override {
    if (call.code != Cmd::Undo && call.code != Cmd::Redo) Record(call);
    RecoveryAfterCommand();
  }

 private:
  // The command's change, if it made one, into the history; the title's file name after it.
  void Record(const CommandCall& call) {
    UndoHistory& history = State->Edited->history;
    const CursorAt after = Cursor();
    // A paste is one step, its line ends included; a run of typing is one step while it stays
    // on one row: a character typed on another row starts a step.
    const bool pasted = LastKeyPasted();
    const bool typing = pasted || IsTyping(call.code);
    if (pasted != pasting_ || (!pasted && (!typing || before_.y != typingRow_))) history.Close();
    typingRow_ = typing ? before_.y : 0;
    pasting_ = pasted;
    if (history.Record(*State->Drawing, *State->Info, before_, after, typing) && State->Edited->settledAs)
      RememberFileStep(*State->Edited);
    SettleDrawingFile();
    ShowFileName();
  }

  CursorAt before_;
  int typingRow_ = 0;   // the row a run of typing is on
  bool pasting_ = false;  // the last command came from a paste
};

EditHistoryWatch watch;

// Puts the cursor where a step left it, the view following.
void PutCursor(CursorAt at) {
  DocumentView& view = *State->View;
  if (!view.GotoCell(at.x, at.y)) view.GotoCell(1, State->Drawing->Rows());
}

// What an undo or redo changed, on the screen: the cursor, the title's file name and the colour
// sample (which shows whether the drawing is in iCE colours).
void ShowStep(CursorAt at) {
  ShowColorSample();
  SelectEditWindow();
  PutCursor(at);
  ShowFileName();
}

}  // namespace

void StartEditHistory(std::string_view file) {
  EditedDrawing& e = *State->Edited;
  e.history.Reset(e.doc, e.info);
  e.file = std::string(file);
  e.savedMark = e.history.Mark();
  e.settledAs.reset();
  e.fileSteps.clear();
  watch = EditHistoryWatch{};
  WatchCommands(&watch);
  ShowFileName();
}

void StopEditHistory() { WatchCommands(nullptr); }

void UndoCommand() {
  CursorAt at;
  const std::uint64_t undone = State->Edited->history.Mark();
  if (!State->Edited->history.Undo(*State->Drawing, *State->Info, at)) return Bell();
  CrossFileStep(*State->Edited, undone);
  ShowStep(at);
}

void RedoCommand() {
  CursorAt at;
  if (!State->Edited->history.Redo(*State->Drawing, *State->Info, at)) return Bell();
  CrossFileStep(*State->Edited, State->Edited->history.Mark());
  ShowStep(at);
}
