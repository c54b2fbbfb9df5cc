// What the editor loop owns and hands to every command: the editor's context, the user's BBS
// codes, what one load leaves for the next, and the undo history's watch on every command. It
// lives at the base of the arena, so that the shell's swap of the arena takes it along.
#pragma once

#include "app/edit_history.h"
#include "app/load_command.h"
#include "editor/editor_context.h"
#include "popup/bbs_codes.h"

struct EditorSession {
  explicit EditorSession(EditedDrawing& drawing) : editor(drawing) {}

  EditorContext editor;
  UserCodeTable* userCodes = nullptr;  // from start-up to exit; nullptr when there was no room
  LoadMemory* loads = nullptr;          // nullptr when there was no room
  EditHistoryWatch history;
  CommandWatch* watch = nullptr;  // what sees every command; nullptr for none
};
