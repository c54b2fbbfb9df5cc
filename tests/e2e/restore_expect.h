// The check every way out shares: the terminal is given back as the program found it.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/pty_session.h"

// The main screen shows rows again from the top, the cursor is visible where the shell left it,
// and mouse reports are off.
inline void ExpectMainScreenBack(PtySession& s, const std::vector<std::string>& rows, int cursorX, int cursorY) {
  VirtualTerminal& vt = s.screen();
  EXPECT_FALSE(vt.altScreen());
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(vt.Row(static_cast<int>(i) + 1), rows[i]) << s.Dump();
  EXPECT_EQ(vt.cursorX(), cursorX);
  EXPECT_EQ(vt.cursorY(), cursorY);
  EXPECT_TRUE(vt.cursorVisible());
  EXPECT_EQ(vt.mouseMode(), 0);
}
