// The program's run: start-up, the editor loop and shutdown.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/editor_session.h"
#include "editor/edited_drawing.h"

// What one run of the editor is made of: the drawing on the program's heap (it outlasts an arena
// the shell could not bring back) and the session at the base of the arena.
class EditorRun {
 public:
  EditorRun() = default;
  ~EditorRun() { End(); }
  EditorRun(const EditorRun&) = delete;
  EditorRun& operator=(const EditorRun&) = delete;

  // Makes a fresh drawing and session in the arena (its first block); false when there is no room.
  bool Begin();
  // Gives both back; a session in an arena that is gone already is only forgotten.
  void End();
  // The program ends where it stands: the session is forgotten, not taken down, so its windows
  // stay on the screen as they are (all it holds lies in the arena, which goes as a whole, and
  // may be lost already); the drawing is given back.
  void Abandon();
  EditorSession* Session() const { return session_; }

 private:
  // Whether the session lies in the arena in use (not in one given up by a failed shell).
  bool SessionInArena() const;

  std::unique_ptr<EditedDrawing> drawing_;
  EditorSession* session_ = nullptr;
};

// Start-up with the command-line arguments (code page 437 texts), the editor loop and shutdown,
// on the console in use and a fresh arena; the program's exit code. The run given holds what the
// editor made (a test reads it afterwards).
int RunEditor(const std::vector<std::string>& args, EditorRun& run);
int RunEditor(const std::vector<std::string>& args);

// The pieces of the run, for the tests.
void Startup(EditorRun& run, const std::vector<std::string>& args);
void SetUpEditorCommands(EditorContext& ed);
void ResolveScreenFileName(EditorContext& ed, const std::vector<std::string>& args);
void EditorLoop(EditorSession& session);
void Shutdown(EditorSession& session);
