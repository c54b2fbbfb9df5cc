// Copy and move of a marked area on the real editor loop: the dragged image, drops onto
// overlapping places and at the edges, cancels, the mouse, and the buffers' memory.
#include <gtest/gtest.h>

#include <vector>

#include "area_fixture.h"
#include "editor/colors.h"
#include "editor/editor_context.h"
#include "platform/pc/arena.h"
#include "platform/pc/keys.h"

namespace {

// Differs from 0x1E, the attribute these tests expect when none is set, so a blank written in the
// wrong colour shows up.
constexpr std::uint8_t DrawAttr = 0x6B;

class CopyMoveTest : public AreaFixture {
 protected:
  // Starts Alt-M (moving) or Alt-C on the pattern drawing in DrawAttr and marks the source.
  void Begin(bool moving, int x1, int y1, int x2, int y2) {
    pattern = PatternDrawing();
    Prepare(pattern);
    // Queued ahead of the command because a move blanks its source in the current attribute.
    con().Do([] { SetCurrentAttr(Ed(), DrawAttr); });
    con().Key(moving ? Key::Alt('m') : Key::Alt('c'));
    Mark(x1, y1, x2, y2);
  }
  Drawing pattern;
};

// x, y is the image's upper-left corner and also where the cursor must end; lastArea is the image
// at that place, cut at column 80 and row 23.
struct DropCase {
  const char* name;
  int x1, y1, x2, y2;
  std::vector<KeyWord> moves;  // after the marking, from the source's upper-left corner
  int x, y;                    // where the image is dropped
  Rect lastArea;         // the cells written
};

// In the width 10 case the source is columns 11 to 20 and rows 18 to 22. End and five Lefts lead
// to column 75, three Downs from row 18 to row 21, so columns 75 to 80 and rows 21 to 23 are
// written. In the Tab case the column goes 1, 8, 16 and back to 8.
const DropCase DropCases[] = {
    {"Enter right after marking drops in place", 10, 5, 14, 8, {}, 10, 5, {10, 5, 14, 8}},
    {"one column to the right", 10, 5, 14, 8, {Key::Right}, 11, 5, {11, 5, 15, 8}},
    {"one row up", 10, 5, 14, 8, {Key::Up}, 10, 4, {10, 4, 14, 7}},
    {"overlapping down and right", 10, 5, 19, 12, {Key::Right, Key::Right, Key::Right, Key::Down, Key::Down},
     13, 7, {13, 7, 22, 14}},
    {"overlapping up and left", 20, 10, 30, 15, {Key::Left, Key::Left, Key::Left, Key::Left, Key::Up, Key::Up},
     16, 8, {16, 8, 26, 13}},
    {"width 10 at column 75 is cut to 6 columns, rows cut at 23", 11, 18, 20, 22,
     {Key::End, Key::Left, Key::Left, Key::Left, Key::Left, Key::Left, Key::Down, Key::Down, Key::Down}, 75, 21,
     {75, 21, 80, 23}},
    {"PgDn puts all but the top row below the window", 1, 1, 3, 4, {Key::PgDn}, 1, 23, {1, 23, 3, 23}},
    {"Left on column 1 puts the image on column 80", 1, 3, 5, 4, {Key::Left}, 80, 3, {80, 3, 80, 4}},
    {"Right on column 80 brings it to column 1", 76, 3, 80, 4, {Key::End, Key::Right}, 1, 3, {1, 3, 5, 4}},
    {"Home, PgUp, Tab and Shift-Tab", 30, 10, 33, 11, {Key::Home, Key::PgUp, Key::Tab, Key::Tab, Key::ShiftTab},
     8, 1, {8, 1, 11, 2}},
    {"Space, letters and other commands are ignored", 30, 10, 33, 11,
     {Key::Space, 'x', 'L', Key::Alt('z'), Key::F(1), Key::Del}, 30, 10, {30, 10, 33, 11}},
};

TEST_F(CopyMoveTest, DropsShowTheSourceAsMarkedAtTheCursor) {
  for (const DropCase& c : DropCases) {
    for (bool moving : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.name << (moving ? " (move)" : " (copy)"));
      UseConsole(true, true);
      Begin(moving, c.x1, c.y1, c.x2, c.y2);
      for (KeyWord k : c.moves) con().Key(k);
      con().Key(Key::Enter);
      Run();
      // The dragged image is reversed but a drop is not, so a reversal left behind fails against
      // this composition.
      Drawing want = Composed(pattern, c.x1, c.y1, c.x2, c.y2, c.x, c.y, moving, DrawAttr, false);
      EXPECT_TRUE(SameDrawing(ReadDrawing(), want));
      EXPECT_EQ(Ed().LastArea, c.lastArea);
      EXPECT_EQ(CursorCol(), c.x);
      EXPECT_EQ(CursorRow(), c.y);
    }
  }
}

TEST_F(CopyMoveTest, MoveByOneColumnBlanksTheUncoveredColumn) {
  Begin(true, 10, 5, 14, 8);
  con().Key(Key::Right).Key(Key::Enter);
  Run();
  // The source covers columns 10 to 14 and the drop 11 to 15, so column 10 alone stays blank. Each
  // cell of the drop must come from one column to its left in the pattern; a copy made in place
  // could smear column 10 across the row.
  for (int y = 5; y <= 8; ++y) {
    EXPECT_EQ(EditCell(10, y), (Cell{' ', DrawAttr})) << "row " << y;
    for (int x = 11; x <= 15; ++x) EXPECT_EQ(EditCell(x, y), At(pattern, x - 1, y)) << x << "," << y;
  }
}

TEST_F(CopyMoveTest, TheImageHangsReversedAtTheCursor) {
  for (bool moving : {false, true}) {
    SCOPED_TRACE(moving ? "move" : "copy");
    UseConsole(true, true);
    std::vector<Drawing> seen;
    // Runs between the keys while the drag is still waiting for input, so it sees the hanging
    // image and not the finished drop.
    auto look = [&] { seen.push_back(ReadDrawing()); };
    Begin(moving, 10, 5, 12, 6);
    con().Do(look).Key(Key::Right).Do(look).Key(Key::Right).Do(look).Key(Key::Down).Do(look).Key(Key::Enter);
    Run();
    ASSERT_EQ(seen.size(), 4u);
    // The corner at each look: before a move, after the first Right, after the second, and after
    // Down.
    const int xs[] = {10, 11, 12, 12}, ys[] = {5, 5, 5, 6};
    for (int i = 0; i < 4; ++i)
      EXPECT_TRUE(SameDrawing(seen[i], Composed(pattern, 10, 5, 12, 6, xs[i], ys[i], moving, DrawAttr, true)))
          << "step " << i;
  }
}

TEST_F(CopyMoveTest, CancelAfterWanderingPutsEveryCellBack) {
  const KeyWord cancels[] = {Key::Esc, Key::MouseRight};
  for (KeyWord cancel : cancels) {
    for (bool moving : {false, true}) {
      SCOPED_TRACE(testing::Message() << (moving ? "move" : "copy") << " cancelled by " << cancel);
      UseConsole(true, true);
      Begin(moving, 20, 8, 35, 15);
      // From (20, 8) these keys lead through (80, 23) and (1, 23) to (1, 2). The click on screen
      // row 14 then puts the image at (40, 12), and Up and Left leave it at (39, 11), the position
      // checked below. On the way it hangs over the right and bottom edges, where a restore of the
      // wrong cells would show.
      con().Keys({Key::Right, Key::Right, Key::Down, Key::End, Key::PgDn, Key::Home, Key::Tab, Key::PgUp,
                  Key::Left, Key::Left, Key::Down, Key::ShiftTab});
      con().Click(Key::MouseLeft, 40, 14).Keys({Key::Up, Key::Left});
      if (cancel == Key::Esc) con().Key(Key::Esc);
      else con().Click(Key::MouseRight, 5, 5);
      Run();
      EXPECT_TRUE(SameDrawing(ReadDrawing(), pattern));
      // The finished marking has already stored its rectangle, and a cancelled drag leaves that in
      // place.
      EXPECT_EQ(Ed().LastArea, (Rect{20, 8, 35, 15})) << "the marked source";
      EXPECT_EQ(CursorCol(), 39) << "the cursor stays where the command was cancelled";
      EXPECT_EQ(CursorRow(), 11);
    }
  }
}

TEST_F(CopyMoveTest, CancelledMarkingLeavesEverything) {
  for (bool moving : {false, true}) {
    SCOPED_TRACE(moving ? "move" : "copy");
    UseConsole(true, true);
    pattern = PatternDrawing();
    Prepare(pattern);
    con().Key(moving ? Key::Alt('m') : Key::Alt('c'));
    GoTo(4, 4);
    // Esc comes in the second phase, with a corner taken and the highlight grown to two cells.
    // LastArea must still be its start value, as no rectangle was accepted.
    con().Key(Key::Enter).Key(Key::Right).Key(Key::Esc);
    Run();
    EXPECT_TRUE(SameDrawing(ReadDrawing(), pattern));
    EXPECT_EQ(Ed().LastArea, (Rect{1, 1, 1, 1}));
  }
}

TEST_F(CopyMoveTest, TheMouseMovesAndDropsTheImage) {
  Begin(false, 10, 5, 12, 6);
  // Clicks use screen cells and the window begins on screen row 3, so row 12 means window row 10.
  // The two clicks above the window must leave the image alone, or the last click would move it
  // instead of dropping it.
  con().Click(Key::MouseLeft, 30, 12);  // moves the image to (30, 10)
  con().Click(Key::MouseLeft, 50, 1);   // the title line: nothing
  con().Click(Key::MouseLeft, 50, 2);   // the status line: nothing
  con().Click(Key::MouseLeft, 30, 12);  // on the cursor: drop
  Run();
  EXPECT_TRUE(SameDrawing(ReadDrawing(), Composed(pattern, 10, 5, 12, 6, 30, 10, false, DrawAttr, false)));
  EXPECT_EQ(Ed().LastArea, (Rect{30, 10, 32, 11}));
}

TEST_F(CopyMoveTest, TheNextMarkingRecallsTheDropRectangle) {
  Begin(true, 10, 5, 12, 6);
  con().Keys({Key::End, Key::Left, Key::Enter});  // dropped at (79, 5), cut to (79, 5)-(80, 6)
  Drawing dropped;
  con().Do([&] { dropped = ReadDrawing(); });
  con().Key(Key::Alt('e')).Key('L');
  Run();
  ASSERT_EQ(Ed().LastArea, (Rect{79, 5, 80, 6}));
  for (int y = 1; y <= DrawRows; ++y)
    for (int x = 1; x <= DrawCols; ++x) {
      Cell want = At(dropped, x, y);
      // L gives the frame command the 2 by 2 rectangle of the cut drop, so the frame consists of
      // its four corner characters and everything else stays as dropped.
      if (x == 79 && y == 5) want = Cell{0xDA, DrawAttr};
      if (x == 80 && y == 5) want = Cell{0xBF, DrawAttr};
      if (x == 79 && y == 6) want = Cell{0xC0, DrawAttr};
      if (x == 80 && y == 6) want = Cell{0xD9, DrawAttr};
      ASSERT_EQ(EditCell(x, y), want) << x << "," << y;
    }
}

// With a line mode on, the arrows of the marking and of the drag only move the cursor; back in the
// editor the next arrow draws again.
TEST_F(CopyMoveTest, ArrowsDrawNoLinesWhileMarkingOrDragging) {
  pattern = PatternDrawing();
  Prepare(pattern);
  con().Do([] { Ed().DrawMode = 2; });
  con().Key(Key::Alt('m'));
  // The marking goes to (10, 5), takes (9, 4) as its corner and ends on (9, 5), so the source is
  // (9, 4)-(9, 5).
  GoTo(10, 5);
  con().Keys({Key::Left, Key::Up, Key::Enter, Key::Right, Key::Down, Key::Left, Key::Enter});
  // The drag starts at (9, 4) and Esc leaves the cursor on (9, 3). Left and Right in the next
  // marking cancel out, which is why the editor's own arrow draws at (9, 3).
  con().Keys({Key::Right, Key::Down, Key::Left, Key::Up, Key::Up, Key::Esc});
  con().Key(Key::Alt('e')).Keys({Key::Left, Key::Right, Key::Esc});
  Drawing afterAreaCommands;
  con().Do([&] { afterAreaCommands = ReadDrawing(); });
  con().Key(Key::Right);
  Run();
  EXPECT_TRUE(SameDrawing(afterAreaCommands, pattern));
  Drawing want = pattern;
  At(want, 9, 3) = Cell{0xCD, 0x1E};  // the editor's own arrow draws a double line
  EXPECT_TRUE(SameDrawing(ReadDrawing(), want));
}

TEST_F(CopyMoveTest, WithoutMemoryForBothBuffersNothingHappens) {
  // No room at all; room for the window snapshot (3680 bytes) but not for the area buffer too.
  for (std::size_t reserve : {std::size_t{0}, std::size_t{5000}}) {
    for (bool moving : {false, true}) {
      SCOPED_TRACE(testing::Message() << reserve << (moving ? " move" : " copy"));
      UseConsole(true, true);
      pattern = PatternDrawing();
      std::size_t freeBefore = 0, freeAfter = 0;
      Prepare(pattern);
      con().Do([&] {
        // The reserve is held while the rest is taken and then released, so it is what the command
        // finds free. Of 5000 bytes at most 1320 remain after the 3680-byte snapshot, too few for
        // the area buffer.
        void* kept = reserve ? ArenaAlloc(reserve) : nullptr;
        TakeAllMemory();
        ArenaFree(kept);  // what is left free is the reserve
        freeBefore = MemAvail();
      });
      con().Key(moving ? Key::Alt('m') : Key::Alt('c'));
      con().Do([&] { freeAfter = MemAvail(); });
      con().Key('Q');  // reaches the editor, not a marking: typed at the cursor
      Run();
      EXPECT_EQ(freeAfter, freeBefore) << "a buffer that was obtained is given back";
      Drawing want = pattern;
      // The cursor has not left the home cell, and no attribute was set here, hence 0x1E.
      At(want, 1, 1) = Cell{'Q', 0x1E};
      EXPECT_TRUE(SameDrawing(ReadDrawing(), want));
    }
  }
}

}  // namespace
