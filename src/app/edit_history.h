// What watches every command for the drawing's sake: each change becomes a step of the undo
// history (typing on one row joined into one), and the title line shows the current file and
// whether the drawing has changes not saved. Undo and redo are commands of their own.
#pragma once
#include <string_view>

#include "app/commands.h"
#include "editor/undo.h"

// The watch: the cursor before each command, and the run of typing a step may join.
class EditHistoryWatch : public CommandWatch {
 public:
  void Before(const CommandRow& row, const CommandCall& call) override;
  void After(const CommandRow& row, const CommandCall& call) override;

 private:
  // The command's change, if it made one, into the history; the title's file name after it.
  void Record(const CommandCall& call);

  CursorAt before_;
  int typingRow_ = 0;     // the row a run of typing is on
  bool pasting_ = false;  // the last command came from a paste
};

// Starts the history with the drawing as it stands, as the current file's (empty for none), and
// has the session's watch see every command from now on.
void StartEditHistory(EditorSession& session, std::string_view file);
void StopEditHistory(EditorSession& session);

// Alt-Backspace and Alt-N: the last step undone or redone, cells and cursor; the bell when there
// is none.
void UndoCommand(EditorContext& ed);
void RedoCommand(EditorContext& ed);
