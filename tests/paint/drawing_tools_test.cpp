// The drawing tools on the real editor loop, driven by scripted mouse drags: the tool menu, the
// brush's strokes without gaps, undo by strokes, shapes that follow the pointer, the fill, half
// blocks in cells and in pixels (real SGR-Pixels reports through the decoder), the selection as
// an area command's area, the pointer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/colors.h"
#include "editor/drawing_tools.h"
#include "editor/editor_context.h"
#include "paint/half_blocks.h"
#include "platform/terminal/term_input.h"
#include "platform/terminal/term_output.h"
#include "support/editor_fixture.h"

namespace {

constexpr std::uint8_t Blank = 0x03;  // the new drawing's blank attribute
constexpr std::uint8_t Ink = 0x1E;    // the drawing colour the tests choose
constexpr KeyWord Undo = Key::AltBackspace;

class DrawingToolsTest : public EditorFixture {
 protected:
  // Chooses a tool through Alt-O's menu (the list starts on the tool in use: Cursor at start).
  void Choose(Tool tool) {
    con().Key(Key::Alt('o')).Key(Key::Home);
    for (int i = 0; i < static_cast<int>(tool); ++i) con().Key(Key::Down);
    con().Key(Key::Enter);
  }
  // The drawing colour for what follows.
  void UseInk(std::uint8_t attr = Ink) {
    con().Do([attr] { SetCurrentAttr(Ed(), attr); });
  }
  // A left-button drag over screen cells, pressed at the first and let go at the last.
  void DragThrough(const std::vector<std::pair<int, int>>& screen, KeyWord button = Key::MouseLeft,
                   bool shift = false) {
    con().Press(button, screen.front().first, screen.front().second, shift);
    for (std::size_t i = 1; i < screen.size(); ++i) con().Drag(screen[i].first, screen[i].second);
    con().Release(screen.back().first, screen.back().second);
  }
  static Cell At(int x, int y) { return Ed().Drawing->At(x, y); }
  // The number of cells of the drawing that hold a character.
  static int CellsHolding(std::uint8_t ch) {
    int n = 0;
    for (int y = 1; y <= Ed().Drawing->Rows(); ++y)
      for (int x = 1; x <= Ed().Drawing->Cols(); ++x) n += At(x, y).ch == ch;
    return n;
  }
};

TEST_F(DrawingToolsTest, AltOShowsEveryToolAndTheChoiceShowsOnTheTitleLine) {
  std::vector<std::string> rows;
  std::string header, title;
  con().Key(Key::Alt('o')).Do([&] {
    header = ScreenText(7, 31, 49);
    for (int y = 8; y <= 16; ++y) rows.push_back(ScreenText(y, 31, 47));
  });
  con().Keys({Key::Down, Key::Down, Key::Down, Key::Enter}).Do([&] { title = ScreenText(1, 57, 76); });
  Run();
  EXPECT_NE(header.find("[ Drawing Tool ]"), std::string::npos) << header;
  const char* names[] = {"Cursor", "Brush", "Colourizer", "Half blocks", "Line", "Rectangle", "Ellipse", "Fill", "Select"};
  ASSERT_EQ(rows.size(), 9u);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(rows[i].substr(0, 2 + std::string(names[i]).size()), "  " + std::string(names[i]));
  EXPECT_EQ(Ed().tools.tool, Tool::HalfBlocks);
  EXPECT_EQ(title, "Tool: Half blocks   ");
}

TEST_F(DrawingToolsTest, TheCursorToolIsTheOriginalClick) {
  DragThrough({{10, 6}, {20, 6}});
  Run();
  EXPECT_EQ(CellsHolding(FullBlock), 0) << "a drag with the Cursor tool paints nothing";
  EXPECT_EQ(CursorCol(), 10);
  EXPECT_EQ(CursorRow(), 4);
  EXPECT_EQ(ScreenText(1, 57, 76), "Press Alt-H for Help");
}

TEST_F(DrawingToolsTest, ABrushDragPaintsEveryCellOfItsPathInTheDrawingColour) {
  Choose(Tool::Brush);
  UseInk();
  // Two motion reports only: the cells between them are painted too.
  DragThrough({{10, 6}, {18, 6}, {30, 6}});
  Run();
  EXPECT_EQ(CellsHolding(FullBlock), 21);
  for (int x = 10; x <= 30; ++x) EXPECT_EQ(At(x, 4), (Cell{FullBlock, Ink})) << "column " << x;
  EXPECT_EQ(At(9, 4), (Cell{' ', Blank}));
  EXPECT_EQ(At(31, 4), (Cell{' ', Blank}));
}

TEST_F(DrawingToolsTest, AFastDiagonalStrokeLeavesNoRowUnpainted) {
  Choose(Tool::Brush);
  DragThrough({{5, 3}, {25, 10}, {12, 24}});
  Run();
  for (int y = 1; y <= 22; ++y) {
    int painted = 0;
    for (int x = 1; x <= 80; ++x) painted += At(x, y).ch == FullBlock;
    EXPECT_GE(painted, 1) << "row " << y;
  }
}

TEST_F(DrawingToolsTest, TheBrushIsTheCharacterTypedLastFromASetAndTheRightButtonPaintsBlanks) {
  con().Do([] { Ed().Drawing->Fill(Rect{1, 1, 80, 5}, Cell{'z', 0x07}); });
  con().Key(Key::F(2));  // set 1's second character, typed at the cursor (1, 1)
  Choose(Tool::Brush);
  UseInk();
  std::uint8_t brush = 0;
  con().Do([&] { brush = Ed().tools.brush; });
  DragThrough({{3, 5}, {6, 5}});
  DragThrough({{10, 6}, {12, 6}}, Key::MouseRight);
  Run();
  EXPECT_EQ(brush, static_cast<std::uint8_t>(Ed().CharSetTable[1][1]));
  for (int x = 3; x <= 6; ++x) EXPECT_EQ(At(x, 3), (Cell{brush, Ink}));
  for (int x = 10; x <= 12; ++x) EXPECT_EQ(At(x, 4), (Cell{' ', Ink}));
  EXPECT_EQ(At(13, 4), (Cell{'z', 0x07}));
}

TEST_F(DrawingToolsTest, AKeyOrAPressEndsAStrokeWhoseReleaseWasLost) {
  Choose(Tool::Brush);
  con().Press(Key::MouseLeft, 10, 6).Drag(12, 6);  // no release
  DragThrough({{20, 6}, {22, 6}});                  // a press starts the next stroke
  con().Press(Key::MouseLeft, 30, 6).Key('a');      // a key ends it and is typed
  con().Key(Undo);
  Run();
  for (int x = 10; x <= 12; ++x) EXPECT_EQ(At(x, 4).ch, FullBlock);
  for (int x = 20; x <= 22; ++x) EXPECT_EQ(At(x, 4).ch, FullBlock);
  EXPECT_EQ(At(30, 4).ch, FullBlock);
  EXPECT_EQ(At(1, 1).ch, ' ') << "the typed key was the last step, undone";
  EXPECT_EQ(At(13, 4).ch, ' ');
}

TEST_F(DrawingToolsTest, TheColourizerKeepsTheCharacters) {
  con().Do([] { Ed().Drawing->Fill(Rect{1, 4, 80, 4}, Cell{'k', 0x07}); });
  Choose(Tool::Colourizer);
  UseInk(0x4F);
  DragThrough({{2, 6}, {9, 6}});
  Run();
  for (int x = 2; x <= 9; ++x) EXPECT_EQ(At(x, 4), (Cell{'k', 0x4F}));
  EXPECT_EQ(At(10, 4), (Cell{'k', 0x07}));
}

TEST_F(DrawingToolsTest, OneUndoTakesBackTheLastStrokeAndOnlyIt) {
  Choose(Tool::Brush);
  DragThrough({{10, 6}, {20, 6}});
  DragThrough({{10, 8}, {15, 9}, {20, 8}});
  con().Key(Undo);
  Run();
  for (int x = 10; x <= 20; ++x) EXPECT_EQ(At(x, 4).ch, FullBlock) << "the first stroke stays";
  for (int y = 5; y <= 8; ++y)
    for (int x = 1; x <= 80; ++x) EXPECT_EQ(At(x, y), (Cell{' ', Blank})) << x << "," << y;
}

TEST_F(DrawingToolsTest, ARectangleFollowsThePointerAndAFillInsideItFillsTheInsideOnly) {
  Choose(Tool::Rectangle);
  UseInk();
  int shownWhileDragging = 0;
  con().Press(Key::MouseLeft, 10, 5).Drag(40, 20).Do([&] { shownWhileDragging = CellsHolding(FullBlock); });
  con().Drag(30, 12).Release(30, 12);
  Choose(Tool::Fill);
  con().Do([] { SetCurrentAttr(Ed(), 0x2A); });
  con().Click(Key::MouseLeft, 20, 8).Release(20, 8);
  Run();
  EXPECT_EQ(shownWhileDragging, 2 * 31 + 2 * 14) << "the shape follows the pointer while dragging";
  // The outline from drawing cell (10, 3) to (30, 10): only its last shape is left.
  for (int y = 1; y <= 23; ++y)
    for (int x = 1; x <= 80; ++x) {
      SCOPED_TRACE(testing::Message() << x << "," << y);
      const bool edge = (x == 10 || x == 30) && y >= 3 && y <= 10 ? true : (y == 3 || y == 10) && x >= 10 && x <= 30;
      const bool inside = x > 10 && x < 30 && y > 3 && y < 10;
      if (edge) EXPECT_EQ(At(x, y), (Cell{FullBlock, Ink}));
      else if (inside) EXPECT_EQ(At(x, y), (Cell{FullBlock, 0x2A}));
      else EXPECT_EQ(At(x, y), (Cell{' ', Blank}));
    }
}

TEST_F(DrawingToolsTest, ShiftFillsRectanglesAndEllipsesAndAShapeIsOneUndoStep) {
  Choose(Tool::Ellipse);
  DragThrough({{10, 5}, {20, 9}, {30, 13}}, Key::MouseLeft, true);
  int filled = 0;
  con().Do([&] { filled = CellsHolding(FullBlock); }).Key(Undo);
  Run();
  EXPECT_EQ(CellsHolding(FullBlock), 0) << "the undo took the ellipse back whole";
  EXPECT_GT(filled, 21 * 9 / 2) << "a filled ellipse covers about three quarters of its box";
}

TEST_F(DrawingToolsTest, ALineInLineDrawingModeIsJoinedLikeTheCursorKeysDrawIt) {
  con().Key(Key::Alt('d')).Key(Key::Home).Key(Key::Enter);  // line mode 1: single lines
  Choose(Tool::Line);
  DragThrough({{5, 5}, {12, 5}});
  DragThrough({{8, 4}, {8, 8}});
  Run();
  EXPECT_EQ(At(5, 3).ch, 0xC4);
  EXPECT_EQ(At(12, 3).ch, 0xC4);
  EXPECT_EQ(At(8, 3).ch, 0xC5) << "the crossing joins both lines";
  EXPECT_EQ(At(8, 2).ch, 0xB3);
  EXPECT_EQ(At(8, 6).ch, 0xB3);
}

TEST_F(DrawingToolsTest, AHalfBlocksDragWithoutPixelReportsPaintsWholeCellsDownItsPath) {
  Choose(Tool::HalfBlocks);
  UseInk(0x0C);
  DragThrough({{20, 4}, {20, 12}});
  DragThrough({{30, 4}, {30, 6}}, Key::MouseRight);  // the background colour, black
  Run();
  for (int y = 2; y <= 10; ++y) EXPECT_EQ(At(20, y), (Cell{FullBlock, 0x0C})) << "row " << y;
  for (int y = 2; y <= 4; ++y) EXPECT_EQ(At(30, y), (Cell{' ', 0x07})) << "row " << y;
}

TEST_F(DrawingToolsTest, PixelPaintingWithRealSgrPixelsReports) {
  // The terminal's reports in pixels of 8 x 16 cells, through the decoder: a press in the upper
  // half of screen cell (10, 5), a drag to the lower half of (10, 7), a release there.
  TermDecoder decoder;
  decoder.SetPixelReports(8, 16);
  decoder.Feed("\x1b[<0;76;66M\x1b[<32;76;110M\x1b[<0;76;110m");
  std::vector<ConsoleEvent> events;
  while (auto in = decoder.Next()) events.push_back(in->event);
  ASSERT_EQ(events.size(), 3u);
  Choose(Tool::HalfBlocks);
  UseInk(0x0E);
  for (const ConsoleEvent& e : events) con().Event(e);
  // A second stroke with the right button paints the background colour: one lower pixel.
  UseInk(0x1E);
  con().Press(Key::MouseRight, 12, 5).AtPixel(3, 12).Release(12, 5);
  Run();
  // Pixels 2 * 3 - 1 = 5 (upper half of drawing row 3) to 2 * 5 = 10 (lower half of row 5).
  EXPECT_EQ(At(10, 3), (Cell{FullBlock, 0x0E}));
  EXPECT_EQ(At(10, 4), (Cell{FullBlock, 0x0E}));
  EXPECT_EQ(At(10, 5), (Cell{FullBlock, 0x0E}));
  EXPECT_EQ(At(10, 2), (Cell{' ', Blank}));
  EXPECT_EQ(At(10, 6), (Cell{' ', Blank}));
  // Drawing cell (12, 3): the blank's black over the drawing colour's blue background.
  EXPECT_EQ(PixelColor(At(12, 3), LowerHalf, false), 1);
  EXPECT_EQ(PixelColor(At(12, 3), UpperHalf, false), 0);
}

TEST_F(DrawingToolsTest, PixelsOfBothHalvesMakeHalfBlocks) {
  Choose(Tool::HalfBlocks);
  UseInk(0x0E);
  con().Press(Key::MouseLeft, 10, 5).AtPixel(0, 2).Release(10, 5);  // yellow upper half
  UseInk(0x09);
  con().Press(Key::MouseLeft, 10, 5).AtPixel(0, 14).Release(10, 5);  // bright blue lower half
  Run();
  // Both bright without iCE: the lower one, painted last, is in front; the yellow shows as brown.
  EXPECT_EQ(At(10, 3), (Cell{LowerHalfBlock, 0x69}));
}

TEST_F(DrawingToolsTest, TheKeyboardPaintsPixelsInHalfBlocks) {
  con().Key(Key::Alt('d')).Key(Key::Home).Key(Key::Enter);  // a line mode on: the arrows draw no lines here
  Choose(Tool::HalfBlocks);
  UseInk(0x0A);
  StartAt(5, 5);
  std::string field, upper;
  con().Key(Key::Space).Key(Key::Down).Do([&] { field = ScreenText(2, 4, 13); });
  con().Key(Key::Down).Key(Key::Space).Key(Key::Up).Key(Key::Up).Key(Key::Up).Key(Key::Space);
  con().Key(Key::Up).Do([&] { upper = ScreenText(2, 4, 13); });
  con().Keys({Key::Right, Key::Right, Key::Left, Key::Space});
  Run();
  EXPECT_EQ(field, "  5,  5) \xDC") << "the position field shows the lower half";
  EXPECT_EQ(upper, "  5,  4) \xDF");
  EXPECT_EQ(At(5, 5), (Cell{UpperHalfBlock, 0x0A}));
  EXPECT_EQ(At(5, 6), (Cell{UpperHalfBlock, 0x0A}));
  EXPECT_EQ(At(5, 4), (Cell{LowerHalfBlock, 0x0A}));
  EXPECT_EQ(At(6, 4), (Cell{UpperHalfBlock, 0x0A}));
  EXPECT_EQ(At(7, 4), (Cell{' ', Blank})) << "Right moved without drawing a line";
  EXPECT_EQ(CursorRow(), 4);
}

TEST_F(DrawingToolsTest, AFillInHalfBlocksFillsConnectedPixelsOfOneColour) {
  Choose(Tool::HalfBlocks);
  UseInk(0x0C);
  // A line of red upper-half pixels across row 4 splits the blank drawing's black pixels in two.
  con().Press(Key::MouseLeft, 1, 6).AtPixel(0, 3);
  con().Drag(80, 6).AtPixel(7, 3);
  con().Release(80, 6);
  Choose(Tool::Fill);
  UseInk(0x0A);
  con().Press(Key::MouseLeft, 40, 4).AtPixel(0, 3).Release(40, 4);  // above the line
  Run();
  for (int x = 1; x <= 80; ++x) {
    EXPECT_EQ(PixelColor(At(x, 2), LowerHalf, false), 10) << x;
    EXPECT_EQ(PixelColor(At(x, 4), UpperHalf, false), 12) << x;
    EXPECT_EQ(PixelColor(At(x, 4), LowerHalf, false), 0) << "below the line stays black";
    EXPECT_EQ(PixelColor(At(x, 12), UpperHalf, false), 0);
  }
}

TEST_F(DrawingToolsTest, ASelectDragIsTheAreaAltZClears) {
  con().Do([] { Ed().Drawing->Fill(Rect{1, 1, 80, 10}, Cell{'q', 0x07}); });
  Choose(Tool::Select);
  UseInk(0x70);
  Cell shown;
  DragThrough({{20, 7}, {23, 8}, {22, 8}});
  con().Do([&] { shown = EditCell(21, 5); });
  con().Key(Key::Alt('z')).Key(Key::Enter);  // Yes: no corners asked
  Run();
  EXPECT_EQ(shown, (Cell{'q', 0x70})) << "the selection shows reversed";
  int cleared = 0;
  for (int y = 1; y <= 10; ++y)
    for (int x = 1; x <= 80; ++x) cleared += At(x, y).ch == ' ';
  EXPECT_EQ(cleared, 6);
  for (int y = 5; y <= 6; ++y)
    for (int x = 20; x <= 22; ++x) EXPECT_EQ(At(x, y), (Cell{' ', 0x70}));
  EXPECT_EQ(EditCell(23, 5), (Cell{'q', 0x07})) << "the highlight is gone";
  EXPECT_EQ(Ed().LastArea, (Rect{20, 5, 22, 6}));
}

TEST_F(DrawingToolsTest, EscDropsASelection) {
  con().Do([] { Ed().Drawing->Fill(Rect{1, 1, 80, 10}, Cell{'q', 0x07}); });
  Choose(Tool::Select);
  DragThrough({{20, 7}, {22, 8}});
  std::string title;
  con().Key(Key::Esc).Key(Key::Alt('z')).Do([&] { title = ScreenText(1, 1, 41); }).Key(Key::Esc);
  Run();
  EXPECT_EQ(title, "Move to upper left corner and press enter") << "Alt-Z asks for corners again";
  EXPECT_EQ(EditCell(20, 5), (Cell{'q', 0x07}));
  EXPECT_EQ(CellsHolding(' '), 80 * 13);
}

TEST_F(DrawingToolsTest, AToolShowsTheCellUnderThePointerReversed) {
  TermFrame cursorFrame, brushFrame;
  con().Do([] { Ed().Drawing->Put(5, 3, Cell{'w', 0x1E}); });
  con().MoveMouse(5, 5).Do([&] { cursorFrame = ComposeFrame(Video); });
  Choose(Tool::Brush);
  con().MoveMouse(5, 5).Do([&] { brushFrame = ComposeFrame(Video); });
  Run();
  EXPECT_EQ(cursorFrame.At(5, 5), (Cell{4, 0x4F})) << "the diamond for the Cursor tool";
  EXPECT_EQ(brushFrame.At(5, 5), (Cell{'w', 0xE1})) << "the cell under it reversed";
}

}  // namespace
