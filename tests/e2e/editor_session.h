// What the end-to-end tests of the editor share: the options that start it in a directory, and
// waits for the states of its screen that show it has taken a step.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include "e2e/pty_session.h"
#include "e2e/restore_expect.h"

namespace editor_session {

// What the terminal's main screen shows before the editor starts, and where its cursor stands.
constexpr const char* ShellText = "earlier output\r\nuser@host:~$ ";

// The editor in a directory, started on a file that does not exist (so it starts empty).
inline PtyOptions EditorOptions(const std::string& directory) {
  PtyOptions o;
  o.program = VELMOR_BINARY;
  o.args = {"NEW.ANS"};
  o.directory = directory;
  o.before = ShellText;
  o.env.push_back({"XDG_STATE_HOME", directory + "/.state"});  // the test's own recovery snapshots
  o.env.push_back({"XDG_CONFIG_HOME", directory + "/.config"});  // and its own key map, if any
  return o;
}

// The cursor position the status line shows, as "(  x,  y)".
inline std::string Position(const VirtualTerminal& vt) { return vt.Text(3, 2, 9); }

// Waits until the status line shows the editing position (x, y) of the drawing and the
// terminal's cursor stands on the window row the view shows it on (the drawing's own row unless
// given). The cursor is placed last in a frame, so the whole frame has then arrived.
inline bool WaitForPosition(PtySession& s, int x, int y, int windowRow = 0) {
  char pos[16];
  std::snprintf(pos, sizeof pos, "(%3d,%3d)", x, y);
  std::string want = pos;
  const int row = windowRow ? windowRow : y;
  return s.WaitFor([&want, x, row](const VirtualTerminal& vt) {
    return Position(vt) == want && vt.cursorX() == x && vt.cursorY() == row + 2;
  });
}

// Waits until the editor shows its title and status lines with the cursor at (x, y).
inline void WaitForEditor(PtySession& s, int x = 1, int y = 1) {
  ASSERT_TRUE(s.WaitFor([](const VirtualTerminal& vt) {
    return vt.Text(57, 1, 20) == "Press Alt-H for Help" && vt.Text(26, 2, 3) == "Set";
  })) << s.Dump();
  ASSERT_TRUE(WaitForPosition(s, x, y)) << s.Dump();
}

// Alt-X, answering the exit prompt (either header) with Yes when it asks; the exit status.
inline std::optional<ExitStatus> Quit(PtySession& s) {
  s.Send("\x1bx");
  if (s.WaitFor([](const VirtualTerminal& vt) { return vt.Contains("[ Exit"); })) s.Send("y");
  return s.WaitExit();
}

// The terminal as the editor found it: the shell's lines, the cursor after the prompt, the modes.
inline void ExpectTerminalRestored(PtySession& s) {
  ExpectMainScreenBack(s, {"earlier output", "user@host:~$"}, 14, 2);
}

}  // namespace editor_session
