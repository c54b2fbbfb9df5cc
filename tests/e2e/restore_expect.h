// The check every way out shares: the terminal is given back as the program found it.
#pragma once
#include <gtest/gtest.h>

#include <termios.h>

#include <cstring>
#include <string>
#include <vector>

#include "e2e/pty_session.h"

// The terminal's modes (what stty shows) are those it had before the program started: echo,
// line editing, the signal keys, output processing, the control characters.
inline void ExpectModesAsAtStart(const PtySession& s) {
  const termios now = s.Modes(), start = s.ModesAtStart();
  EXPECT_EQ(now.c_iflag, start.c_iflag) << std::hex << "input flags " << now.c_iflag << ", were " << start.c_iflag;
  EXPECT_EQ(now.c_oflag, start.c_oflag) << std::hex << "output flags " << now.c_oflag << ", were " << start.c_oflag;
  EXPECT_EQ(now.c_cflag, start.c_cflag) << std::hex << "control flags " << now.c_cflag << ", were " << start.c_cflag;
  EXPECT_EQ(now.c_lflag, start.c_lflag) << std::hex << "local flags " << now.c_lflag << ", were " << start.c_lflag;
  EXPECT_EQ(std::memcmp(now.c_cc, start.c_cc, sizeof now.c_cc), 0) << "control characters";
}

// The terminal is out of the program's modes: the main screen, a visible cursor, no mouse
// reports, and the modes found at start.
inline void ExpectModesGivenBack(PtySession& s) {
  VirtualTerminal& vt = s.screen();
  EXPECT_FALSE(vt.altScreen());
  EXPECT_TRUE(vt.cursorVisible());
  EXPECT_EQ(vt.mouseMode(), 0);
  ExpectModesAsAtStart(s);
}

// The main screen shows rows again from the top, the cursor is visible where the shell left it,
// mouse reports are off and the modes are those found at start.
inline void ExpectMainScreenBack(PtySession& s, const std::vector<std::string>& rows, int cursorX, int cursorY) {
  VirtualTerminal& vt = s.screen();
  ExpectModesGivenBack(s);
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(vt.Row(static_cast<int>(i) + 1), rows[i]) << s.Dump();
  EXPECT_EQ(vt.cursorX(), cursorX);
  EXPECT_EQ(vt.cursorY(), cursorY);
}
