#include "app/edit_history.h"

#include "app/editor_session.h"
#include "app/recovery.h"
#include "editor/command_codes.h"
#include "editor/edited_drawing.h"
#include "editor/screen_windows.h"
#include "editor/editor_context.h"
#include "platform/pc/console.h"
#include "platform/pc/keyboard.h"

namespace {

// Typed characters, the character sets' included, that go on from the last one join its step.
bool IsTyping(CommandCode code) { return code == Cmd::TypeChar || (code >= Cmd::SetChar1 && code <= Cmd::SetChar10); }

CursorAt Cursor(const EditorContext& ed) { return {ed.View->CursorX(), ed.View->CursorY()}; }

// Puts the cursor where a step left it, the view following.
void PutCursor(EditorContext& ed, CursorAt at) {
  DocumentView& view = *ed.View;
  if (!view.GotoCell(at.x, at.y)) view.GotoCell(1, ed.Drawing->Rows());
}

// What an undo or redo changed, on the screen: the cursor, the title's file name and the colour
// sample (which shows whether the drawing is in iCE colours).
void ShowStep(EditorContext& ed, CursorAt at) {
  ShowColorSample(ed);
  SelectEditWindow(ed);
  PutCursor(ed, at);
  ShowFileName(ed);
}

}  // namespace

void EditHistoryWatch::Before(const CommandRow&, const CommandCall& call) { before_ = Cursor(call.ed); }

void EditHistoryWatch::After(const CommandRow&, const CommandCall& call) {
  if (call.code != Cmd::Undo && call.code != Cmd::Redo) Record(call);
  RecoveryAfterCommand(call.ed);
}

void EditHistoryWatch::Record(const CommandCall& call) {
  EditorContext& ed = call.ed;
  UndoHistory& history = ed.Edited->history;
  const CursorAt after = Cursor(ed);
  // A paste is one step, its line ends included; a run of typing is one step while it stays
  // on one row: a character typed on another row starts a step.
  const bool pasted = LastKeyPasted();
  const bool typing = pasted || IsTyping(call.code);
  if (pasted != pasting_ || (!pasted && (!typing || before_.y != typingRow_))) history.Close();
  typingRow_ = typing ? before_.y : 0;
  pasting_ = pasted;
  HoldRecovery();
  if (history.Record(*ed.Drawing, *ed.Info, before_, after, typing) && ed.Edited->settledAs)
    RememberFileStep(*ed.Edited);
  SettleDrawingFile(*ed.Edited);
  ShowFileName(ed);
}

void StartEditHistory(EditorSession& session, std::string_view file) {
  EditorContext& ed = session.editor;
  EditedDrawing& e = *ed.Edited;
  e.history.Reset(e.doc, e.info);
  e.file = std::string(file);
  e.savedMark = e.history.Mark();
  e.settledAs.reset();
  e.fileSteps.clear();
  session.history = EditHistoryWatch{};
  session.watch = &session.history;
  ShowFileName(ed);
}

void StopEditHistory(EditorSession& session) { session.watch = nullptr; }

void UndoCommand(EditorContext& ed) {
  CursorAt at;
  HoldRecovery();
  const std::uint64_t undone = ed.Edited->history.Mark();
  if (!ed.Edited->history.Undo(*ed.Drawing, *ed.Info, at)) return Bell();
  CrossFileStep(*ed.Edited, undone);
  ShowStep(ed, at);
}

void RedoCommand(EditorContext& ed) {
  CursorAt at;
  HoldRecovery();
  if (!ed.Edited->history.Redo(*ed.Drawing, *ed.Info, at)) return Bell();
  CrossFileStep(*ed.Edited, ed.Edited->history.Mark());
  ShowStep(ed, at);
}
