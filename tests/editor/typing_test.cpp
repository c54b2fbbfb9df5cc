// Typing, cursor commands, Backspace and Del in both modes, on the real editor loop.
#include <gtest/gtest.h>

#include "editor/state.h"
#include "platform/keys.h"
#include "support/editor_fixture.h"

namespace {

class TypingTest : public EditorFixture {};

TEST_F(TypingTest, OverwriteTypesInCurrentAttrAndMovesRight) {
  con().Type("Hi");
  Run();
  EXPECT_EQ(EditCell(1, 1), (Cell{'H', 0x1E}));
  EXPECT_EQ(EditCell(2, 1), (Cell{'i', 0x1E}));
  EXPECT_EQ(CursorCol(), 3);
  EXPECT_EQ(ScreenText(2, 3, 11), "(  3,  1)");
}

}  // namespace
