// The undo history on its own: steps as the rows that changed, joined typing, redo dropped by a
// new change, the bounds, and the mark that tells a saved drawing.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "editor/undo.h"

namespace {

// Writes one cell per character from (x, y) rightwards, with attribute 0x1E. Nothing here clips or
// wraps the text, so a caller picks an x from which it fits into the row.
void Put(Document& d, int x, int y, const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) d.Put(x + static_cast<int>(i), y, Cell{static_cast<std::uint8_t>(text[i]), 0x1E});
}

std::string RowText(const Document& d, int y) {
  std::string s;
  for (const Cell& c : d.Row(y)) s += static_cast<char>(c.ch);
  // Cuts trailing blanks but keeps leading ones, so text typed from column 3 reads as "  abcde".
  // For a row of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, which makes the
  // result the empty string.
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

TEST(UndoHistory, AStepPutsBackTheCellsAndTheCursorAndRedoesThem) {
  Document doc;
  Put(doc, 1, 5, "before");
  // The history starts from the drawing as it is now. "before" was put there earlier and so
  // belongs to no step, which is why the second Undo below finds nothing older.
  UndoHistory history(doc);
  const Document start = doc;
  Put(doc, 3, 5, "XY");
  // Record comes after the change and gets the cursor before it and after it. Undo hands back the
  // first, (3, 5), and Redo the second, (5, 5).
  ASSERT_TRUE(history.Record(doc, {3, 5}, {5, 5}, false));
  const Document changed = doc;
  EXPECT_EQ(history.Bytes(), 2 * DefaultDrawingCols * sizeof(Cell)) << "one row before and after";
  CursorAt at;
  ASSERT_TRUE(history.Undo(doc, at));
  EXPECT_TRUE(doc == start);
  EXPECT_EQ(at, (CursorAt{3, 5}));
  EXPECT_FALSE(history.Undo(doc, at)) << "nothing older";
  ASSERT_TRUE(history.Redo(doc, at));
  EXPECT_TRUE(doc == changed);
  EXPECT_EQ(at, (CursorAt{5, 5}));
  EXPECT_FALSE(history.Redo(doc, at));
}

// What the drawing carries besides its cells is part of a step: a change of it alone is a step,
// undone and redone with the cells, and typing never joins across it.
TEST(UndoHistory, TheRecordAndTheColourModeAreUndoneWithTheCells) {
  Document doc;
  ScreenInfo plain;
  UndoHistory history(doc, plain);
  ScreenInfo titled;
  titled.sauce = SauceRecord{};
  titled.sauce->title = "Welcome";
  titled.iceColors = true;
  Put(doc, 1, 1, "a");
  ASSERT_TRUE(history.Record(doc, plain, {1, 1}, {2, 1}, true));
  ASSERT_TRUE(history.Record(doc, titled, {2, 1}, {2, 1}, true)) << "the record alone changed";
  Put(doc, 2, 1, "b");
  // This goes on at (2, 1), where both steps before it ended, and has the typing flag set. Just
  // the step of the record in between can keep "b" from joining "a".
  ASSERT_TRUE(history.Record(doc, titled, {2, 1}, {3, 1}, true));
  EXPECT_EQ(history.Steps(), 3u) << "typing does not join across the record's change";
  EXPECT_FALSE(history.Record(doc, titled, {3, 1}, {3, 1}, false)) << "nothing changed";

  // Undo and Redo write the info that belongs to the state they reach. Taking back "b" leaves it
  // titled, since that step changed cells alone; the undo after it brings back plain.
  ScreenInfo info = titled;
  CursorAt at;
  ASSERT_TRUE(history.Undo(doc, info, at));  // the "b"
  EXPECT_EQ(RowText(doc, 1), "a");
  EXPECT_EQ(info, titled);
  ASSERT_TRUE(history.Undo(doc, info, at));  // the record
  EXPECT_EQ(RowText(doc, 1), "a");
  EXPECT_EQ(info, plain);
  ASSERT_TRUE(history.Redo(doc, info, at));
  EXPECT_EQ(info, titled);
  ASSERT_TRUE(history.Redo(doc, info, at));
  EXPECT_EQ(RowText(doc, 1), "ab");
  EXPECT_EQ(info, titled);
}

TEST(UndoHistory, NothingChangedMakesNoStep) {
  Document doc;
  UndoHistory history(doc);
  // The cursor goes from (1, 1) to (9, 9) while the cells stay the same: a move of the cursor is
  // no step of its own.
  EXPECT_FALSE(history.Record(doc, {1, 1}, {9, 9}, false));
  doc.Put(1, 1, doc.At(1, 1));  // written, but the same
  EXPECT_FALSE(history.Record(doc, {1, 1}, {1, 1}, false));
  EXPECT_FALSE(history.CanUndo());
}

TEST(UndoHistory, RowsInsertedAndRemovedKeepOnlyWhatChanged) {
  Document doc(40);
  for (int y = 1; y <= 40; ++y) Put(doc, 1, y, "row" + std::to_string(y));
  UndoHistory history(doc);
  const Document start = doc;
  doc.InsertRow(10, Cell{' ', 0x03});
  ASSERT_TRUE(history.Record(doc, {1, 10}, {1, 10}, false));
  // Inserting at row 10 moves the old rows 10 to 40 down to 11 to 41. Compared by position, rows
  // 10 to 41 would nearly all differ; one row's worth of bytes shows that the equal rows at the
  // bottom are matched from the end.
  EXPECT_EQ(history.Bytes(), DefaultDrawingCols * sizeof(Cell)) << "just the new row: the rows below only moved";
  CursorAt at;
  history.Undo(doc, at);
  EXPECT_TRUE(doc == start);
  EXPECT_EQ(doc.Rows(), 40);
  history.Redo(doc, at);
  EXPECT_EQ(doc.Rows(), 41);
  EXPECT_EQ(RowText(doc, 11), "row10");
}

// Rows added at the bottom and nothing else (Enter or Down on the last row) are a change too.
TEST(UndoHistory, RowsOnlyAddedAtTheBottomAreAStep) {
  Document doc(30);
  Put(doc, 1, 30, "last");
  UndoHistory history(doc);
  const std::uint64_t start = history.Mark();
  doc.AddRow(Cell{' ', 0x03});
  ASSERT_TRUE(history.Record(doc, {1, 30}, {1, 31}, false));
  EXPECT_NE(history.Mark(), start);
  doc.AddRow(Cell{' ', 0x03});
  // The typing flag is false in both calls, so the two added rows stay two steps, although the
  // second starts at (1, 31), where the first ended. The first undo goes from 32 rows to 31, the
  // second to 30.
  ASSERT_TRUE(history.Record(doc, {1, 31}, {1, 32}, false));
  CursorAt at;
  ASSERT_TRUE(history.Undo(doc, at));
  EXPECT_EQ(doc.Rows(), 31);
  ASSERT_TRUE(history.Undo(doc, at));
  EXPECT_EQ(doc.Rows(), 30);
  EXPECT_EQ(at, (CursorAt{1, 30}));
  // The mark belongs to the state and is no running count of calls: after two changes and two
  // undos it has its first value again.
  EXPECT_EQ(history.Mark(), start);
  ASSERT_TRUE(history.Redo(doc, at));
  EXPECT_EQ(doc.Rows(), 31);
  EXPECT_EQ(RowText(doc, 30), "last");
}

TEST(UndoHistory, TypingThatGoesOnIsOneStepAndAGapStartsAnother) {
  Document doc;
  UndoHistory history(doc);
  // The letters go to columns 1, 2 and 3, and each call's first cursor is the one the call before
  // ended with: (1, 1) to (2, 1), then (2, 1) to (3, 1), then (3, 1) to (4, 1). That and the
  // typing flag make them one step.
  for (int i = 0; i < 3; ++i) {
    Put(doc, 1 + i, 1, std::string(1, static_cast<char>('a' + i)));
    history.Record(doc, {1 + i, 1}, {2 + i, 1}, true);
  }
  EXPECT_EQ(history.Steps(), 1u);
  // The run ended at (4, 1) and this letter starts at (10, 1), so it cannot join even with the
  // flag set.
  Put(doc, 10, 1, "z");  // typed after the cursor went elsewhere
  history.Record(doc, {10, 1}, {11, 1}, true);
  EXPECT_EQ(history.Steps(), 2u);
  // "q" starts at (11, 1), just where "z" ended, and would meet the conditions for joining. Close
  // is what makes it a step of its own.
  history.Close();
  Put(doc, 11, 1, "q");  // goes on, but the run was ended
  history.Record(doc, {11, 1}, {12, 1}, true);
  EXPECT_EQ(history.Steps(), 3u);
  CursorAt at;
  history.Undo(doc, at);
  history.Undo(doc, at);
  EXPECT_EQ(RowText(doc, 1), "abc");
  // The third undo takes back a, b and c together and returns the cursor from before the first
  // letter, (1, 1), not from before the last.
  history.Undo(doc, at);
  EXPECT_EQ(RowText(doc, 1), "");
  EXPECT_EQ(at, (CursorAt{1, 1}));
}

TEST(UndoHistory, ANewChangeDropsWhatWasUndone) {
  Document doc;
  UndoHistory history(doc);
  Put(doc, 1, 1, "one");
  history.Record(doc, {1, 1}, {1, 1}, false);
  Put(doc, 1, 2, "two");
  history.Record(doc, {1, 2}, {1, 2}, false);
  CursorAt at;
  history.Undo(doc, at);
  // The step of "two" is waiting to be redone when this change comes. Recording it drops that
  // step, so two steps remain, "one" and "three", and two undos empty the drawing.
  Put(doc, 1, 3, "three");
  history.Record(doc, {1, 3}, {1, 3}, false);
  EXPECT_FALSE(history.CanRedo());
  EXPECT_EQ(history.Steps(), 2u);
  history.Undo(doc, at);
  history.Undo(doc, at);
  EXPECT_EQ(RowText(doc, 1), "");
  EXPECT_EQ(RowText(doc, 2), "");
}

TEST(UndoHistory, TheOldestStepsGoFirstAtTheBound) {
  Document doc;
  UndoHistory history(doc);
  for (std::size_t i = 0; i < UndoHistory::MaxSteps + 5; ++i) {
    // Neighbouring rounds write different letters, also where the alphabet starts over (z, then
    // a). Each Record therefore finds a change, and with the typing flag false none of them join.
    doc.Put(1, 1, Cell{static_cast<std::uint8_t>('a' + i % 26), 0x07});
    history.Record(doc, {1, 1}, {1, 1}, false);
  }
  EXPECT_EQ(history.Steps(), UndoHistory::MaxSteps);
  CursorAt at;
  std::size_t undone = 0;
  while (history.Undo(doc, at)) ++undone;
  EXPECT_EQ(undone, UndoHistory::MaxSteps);
  // MaxSteps + 5 changes push out the five oldest steps, i = 0 to 4. Undo can get no further back
  // than the state that i = 4 left, which is 'a' + 4 = 'e'.
  EXPECT_EQ(doc.At(1, 1).ch, 'a' + 4) << "the state after the fifth change: the steps of the first five are gone";
}

// Once the oldest steps are gone the drawing cannot come back to where it was before them: a mark
// taken there (a save) never matches again, while one taken after them still does.
TEST(UndoHistory, DroppedStepsTakeTheirMarksWithThem) {
  Document doc;
  UndoHistory history(doc);
  const std::uint64_t atStart = history.Mark();
  std::uint64_t afterTenth = 0;
  for (std::size_t i = 0; i < UndoHistory::MaxSteps + 5; ++i) {
    doc.Put(1, 1, Cell{static_cast<std::uint8_t>('a' + i % 26), 0x07});
    history.Record(doc, {1, 1}, {1, 1}, false);
    // i = 9 is the tenth change. Five steps are dropped in this loop, so the state after the tenth
    // can still be reached and its mark has to turn up again below.
    if (i == 9) afterTenth = history.Mark();
  }
  CursorAt at;
  bool sawTenth = false;
  // The body comes before the undo so that the newest state is looked at too. The oldest state is
  // checked in the last pass, and the undo that then fails ends the loop.
  do {
    EXPECT_NE(history.Mark(), atStart) << "the drawing is not back at its start";
    sawTenth = sawTenth || history.Mark() == afterTenth;
  } while (history.Undo(doc, at));
  EXPECT_TRUE(sawTenth) << "a step still held keeps its mark";
  EXPECT_NE(history.Mark(), atStart);
}

TEST(UndoHistory, TheMarkTellsWhenTheDrawingIsBackWhereItWasSaved) {
  Document doc;
  UndoHistory history(doc);
  const std::uint64_t saved = history.Mark();
  Put(doc, 1, 1, "x");
  history.Record(doc, {1, 1}, {2, 1}, false);
  EXPECT_NE(history.Mark(), saved);
  CursorAt at;
  history.Undo(doc, at);
  EXPECT_EQ(history.Mark(), saved);
  history.Redo(doc, at);
  // Both this mark and the one after "y" stand one step past the start. They have to differ, so a
  // mark cannot be just the number of steps: a drawing saved with "x" would otherwise pass for the
  // one with "y".
  const std::uint64_t afterRedo = history.Mark();
  history.Undo(doc, at);
  Put(doc, 1, 1, "y");
  history.Record(doc, {1, 1}, {2, 1}, false);
  EXPECT_NE(history.Mark(), afterRedo) << "a different change is a different drawing";
}

// Each kind of change on drawings of several sizes is one step that undo takes back and redo
// makes again, cell for cell, in the width it had.
TEST(UndoHistory, EveryKindOfChangeIsUndoneAtAnySize) {
  // Both the character and the attribute differ from the blank cells the drawings are made of, so
  // a cell that undo or redo misses shows up in the comparison.
  const Cell mark{'#', 0x4F};
  struct Case {
    const char* name;
    int rows, cols;
    std::function<void(Document&)> change;
  };
  // The changes reach the limits of rows and columns, make the drawing smaller and larger, and
  // change width and cells in one go. The last one assigns a new Document, 25 rows of 20 columns,
  // over the 40 rows of 80, so nothing of the old cells is left in doc for undo to use.
  const Case cases[] = {
      {"a cell on the last row of the tallest drawing", Document::MaxRows, 80, [&](Document& d) { d.Put(80, d.Rows(), mark); }},
      {"a cell at the right edge of the widest", 30, Document::MaxCols, [&](Document& d) { d.Put(Document::MaxCols, 3, mark); }},
      {"a row inserted at the limit, the last lost", Document::MaxRows, 80, [&](Document& d) { d.InsertRow(2, mark); }},
      {"a scroll of the whole drawing at the limit", Document::MaxRows, 80, [&](Document& d) { d.ScrollUp(d.Bounds(), 1, mark); }},
      {"rows cut off the bottom", 60, 80, [&](Document& d) { d.Resize(30, mark); }},
      {"a narrower width", 40, 160, [&](Document& d) { d.SetCols(50, mark); }},
      {"a wider width", 40, 80, [&](Document& d) { d.SetCols(300, mark); }},
      {"a wider width and a cell", 40, 80, [&](Document& d) { d.SetCols(300, mark), d.Put(5, 5, mark); }},
      {"a wider width and more rows", 40, 80, [&](Document& d) { d.Reset(400, 90, mark); }},
      {"a drawing put in its place", 40, 80, [&](Document& d) { d = Document(25, mark, 20); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Document doc(c.rows, Cell{' ', 0x03}, c.cols);
    // Rows 1, 8, 15 and so on get a text with their own number, so a row that comes back in the
    // wrong place makes the drawings differ.
    for (int y = 1; y <= c.rows; y += 7) Put(doc, 1, y, "row" + std::to_string(y));
    UndoHistory history(doc);
    const Document start = doc;
    c.change(doc);
    const Document changed = doc;
    ASSERT_TRUE(history.Record(doc, {1, 1}, {1, 1}, false));
    CursorAt at;
    ASSERT_TRUE(history.Undo(doc, at));
    EXPECT_TRUE(doc == start);
    // The size the history holds has to follow the drawing both ways, back to the start's after
    // Undo and on to the changed one's after Redo.
    EXPECT_EQ(history.StoredCols(), start.Cols());
    ASSERT_TRUE(history.Redo(doc, at));
    EXPECT_TRUE(doc == changed);
    EXPECT_EQ(history.StoredRows(), changed.Rows());
  }
}

// A run of typing on the tallest, widest drawing keeps just the row it is on, before and after.
TEST(UndoHistory, JoinedTypingKeepsOnlyItsRowOnTheLargestDrawing) {
  Document doc(Document::MaxRows, Cell{' ', 0x03}, Document::MaxCols);
  UndoHistory history(doc);
  for (int i = 0; i < 5; ++i) {
    Put(doc, 3 + i, 9000, std::string(1, static_cast<char>('a' + i)));
    history.Record(doc, {3 + i, 9000}, {4 + i, 9000}, true);
  }
  EXPECT_EQ(history.Steps(), 1u);
  // Five letters in columns 3 to 7 of one row cost two rows of cells, the row before the run and
  // the row after it. Kept as separate steps they would cost ten.
  EXPECT_EQ(history.Bytes(), 2 * Document::MaxCols * sizeof(Cell));
  CursorAt at;
  history.Undo(doc, at);
  EXPECT_EQ(RowText(doc, 9000), "");
  EXPECT_EQ(at, (CursorAt{3, 9000}));
  history.Redo(doc, at);
  EXPECT_EQ(RowText(doc, 9000), "  abcde");
}

// Typing joined to a step that ends with the drawing as it was leaves no step.
TEST(UndoHistory, AJoinedRunThatPutsEverythingBackIsNoStep) {
  Document doc;
  Put(doc, 1, 4, "x");
  UndoHistory history(doc);
  Put(doc, 1, 4, "y");
  history.Record(doc, {1, 4}, {2, 4}, true);
  Put(doc, 1, 4, "x");
  // This starts at (2, 4), where "y" ended, and joins it. The joined step would lead from "x" to
  // "x", so it is taken away altogether and Record returns false although the cell did change
  // since the last call.
  EXPECT_FALSE(history.Record(doc, {2, 4}, {2, 4}, true));
  EXPECT_FALSE(history.CanUndo());
}

// Random changes of every kind, some joined as typing: undoing them one step at a time passes
// back through every state a step left, and redoing them comes back to each.
TEST(UndoHistory, RandomChangesUndoAndRedoThroughEveryStateTheyLeft) {
  // A fixed seed gives the same changes on each run of a build. Another standard library may turn
  // the same seed into other numbers, since the distribution's method is left to it.
  std::mt19937 random(23);
  const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  Document doc(30, Cell{' ', 0x03}, 12);
  for (int y = 1; y <= 30; ++y) Put(doc, 1, y, "r" + std::to_string(y));
  UndoHistory history(doc);
  std::vector<Document> states{doc};  // states[k]: the drawing after step k
  CursorAt cursor;
  for (int i = 0; i < 400; ++i) {
    const Cell c{static_cast<std::uint8_t>('a' + i % 26), static_cast<std::uint8_t>(i % 128)};
    const int y = pick(1, doc.Rows());
    switch (pick(0, 9)) {
      case 0: case 1: case 2: doc.Put(pick(1, doc.Cols()), y, c); break;
      // The two columns are picked independently, so the rectangle's left may lie right of its
      // right side, and the corners may lie beyond the drawing's width or last row.
      case 3: doc.Fill(Rect{pick(1, 12), y, pick(1, 12), y + pick(0, 3)}, c); break;
      case 4: doc.InsertRow(y, c); break;
      // Two rows are replaced, so row y + 1 has to exist. They give way to 0 to 3 new rows: the
      // drawing loses two, loses one, keeps its height or gains one.
      case 5: if (y < doc.Rows()) doc.ReplaceRows(y, 2, std::vector<Cell>(static_cast<std::size_t>(doc.Cols()) * pick(0, 3), c)); break;
      case 6: doc.Resize(doc.Rows() + pick(-3, 3), c); break;
      case 7: doc.ScrollUp(pick(0, 1) ? doc.Bounds() : Rect{1, y, doc.Cols(), doc.Rows()}, pick(1, 3), c); break;
      case 8: doc.DeleteCells(pick(1, doc.Cols()), y, doc.Cols(), pick(1, 4), c); break;
      // The width can change in at most ten of the 400 rounds (i = 9, 49, up to 369). The other
      // rounds that land here change nothing, so Record also meets an unchanged drawing.
      case 9: if (i % 40 == 9) doc.SetCols(pick(8, 16), c); break;
    }
    // Two times in three the step starts where the last one ended, as joining needs; otherwise it
    // starts at a random place.
    const CursorAt before = pick(0, 2) ? cursor : CursorAt{pick(1, 9), y};
    cursor = {pick(1, 9), y};
    history.Record(doc, before, cursor, pick(0, 1) == 1);
    // Record may add a step, join one, remove one or do nothing, and Steps() tells which. With 5
    // steps, a joined change keeps 6 entries and overwrites states[5]; a new step makes 7 and
    // fills states[6]; a step that vanished cuts the list back.
    states.resize(history.Steps() + 1, doc);
    states[history.Steps()] = doc;
  }
  // If the oldest steps had been dropped, step k would no longer lead to states[k] and the loops
  // below would compare the wrong drawings.
  ASSERT_LT(history.Steps(), UndoHistory::MaxSteps);
  CursorAt at;
  for (std::size_t k = history.Steps(); k > 0; --k) {
    ASSERT_TRUE(history.Undo(doc, at));
    ASSERT_TRUE(doc == states[k - 1]) << "after undoing step " << k;
  }
  for (std::size_t k = 1; k < states.size(); ++k) {
    ASSERT_TRUE(history.Redo(doc, at));
    ASSERT_TRUE(doc == states[k]) << "after redoing step " << k;
  }
}

TEST(UndoHistory, AChangeOfWidthIsOneStepOfTheWholeDrawingAtBothWidths) {
  Document doc(30, Cell{' ', 0x03}, 160);
  // Columns 100 to 102 lie in the part that the cut to 80 removes, while "low" lies in the part
  // that stays. Undo has to bring back the first and redo has to keep the second.
  Put(doc, 100, 3, "far");
  Put(doc, 1, 30, "low");
  UndoHistory history(doc);
  const Document start = doc;
  ASSERT_TRUE(doc.SetCols(80, Cell{' ', 0x03}));
  ASSERT_TRUE(history.Record(doc, {120, 3}, {80, 3}, false));
  EXPECT_EQ(history.StoredCols(), 80);
  EXPECT_EQ(history.StoredRows(), 30);
  Put(doc, 1, 1, "typed");
  ASSERT_TRUE(history.Record(doc, {1, 1}, {6, 1}, false)) << "a step at the new width";
  CursorAt at;
  ASSERT_TRUE(history.Undo(doc, at));
  ASSERT_TRUE(history.Undo(doc, at));
  EXPECT_TRUE(doc == start) << "the cut cells and the width come back";
  EXPECT_EQ(doc.Cols(), 160);
  EXPECT_EQ(at, (CursorAt{120, 3}));
  EXPECT_EQ(history.StoredCols(), 160);
  ASSERT_TRUE(history.Redo(doc, at));
  EXPECT_EQ(doc.Cols(), 80);
  EXPECT_EQ(RowText(doc, 3), "");
  ASSERT_TRUE(history.Redo(doc, at));
  EXPECT_EQ(RowText(doc, 1), "typed");
  EXPECT_EQ(RowText(doc, 30), "low");
}

// A change of the width alone keeps the cells before it only (those after are the same cut or
// extended): widening the tallest drawing to the widest costs the history what the drawing was.
TEST(UndoHistory, AChangeOfWidthAloneKeepsOnlyTheCellsBefore) {
  Document doc(Document::MaxRows, Cell{' ', 0x03}, 80);
  Put(doc, 1, Document::MaxRows, "last");
  UndoHistory history(doc);
  ASSERT_TRUE(doc.SetCols(Document::MaxCols, Cell{' ', 0x03}));
  const Document wide = doc;
  ASSERT_TRUE(history.Record(doc, {1, 1}, {1, 1}, false));
  EXPECT_EQ(history.Bytes(), static_cast<std::size_t>(Document::MaxRows) * 80 * sizeof(Cell));
  CursorAt at;
  ASSERT_TRUE(history.Undo(doc, at));
  EXPECT_EQ(doc.Cols(), 80);
  // No cells of the wide state are held, as the byte count above shows, so Redo has to widen the
  // rows again with the same fill. The comparison covers the new columns down to the last row.
  ASSERT_TRUE(history.Redo(doc, at));
  EXPECT_TRUE(doc == wide);
  EXPECT_EQ(RowText(doc, Document::MaxRows), "last");
}

TEST(UndoHistory, TypingDoesNotJoinAcrossAChangeOfWidth) {
  Document doc;
  UndoHistory history(doc);
  Put(doc, 1, 1, "a");
  ASSERT_TRUE(history.Record(doc, {1, 1}, {2, 1}, true));
  // The new width is not recorded by itself. The next Record sees it together with "b" as one
  // change, and although that starts at (2, 1) where "a" ended, it stays a step of its own. One
  // undo then takes back both.
  doc.SetCols(100, Cell{' ', 0x03});
  Put(doc, 2, 1, "b");
  ASSERT_TRUE(history.Record(doc, {2, 1}, {3, 1}, true));
  EXPECT_EQ(history.Steps(), 2u);
  CursorAt at;
  ASSERT_TRUE(history.Undo(doc, at));
  EXPECT_EQ(doc.Cols(), 80);
  EXPECT_EQ(RowText(doc, 1), "a");
}

}  // namespace
