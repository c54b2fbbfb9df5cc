/*
 * Checks the bytes a frame renderer sends to a terminal, and what the terminal shows once it has
 * received them. Tests edit a frame, render it against a record of what was last sent, and feed
 * the result to an emulated terminal. Some then compare the exact bytes, to hold the output to its
 * shortest form, while others read the emulator back cell by cell. The record and the emulator
 * share one history: each render's output has to reach the emulator before the next, and a fresh
 * record makes the next render start from nothing. Random tests use fixed seeds, so a failing
 * round comes back on the next run.
 */
#include "platform/terminal/term_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "e2e/virtual_terminal.h"
#include "platform/base/colour.h"
#include "platform/base/cp437.h"

namespace {

// Colours as 0xRRGGBB in VGA order: bit 0 is blue, bit 1 green, bit 2 red and bit 3 bright. Entry
// 6 breaks the pattern: it is brown, 0xAA5500, with half the green of the regular 0xAAAA00.
constexpr std::uint32_t Vga[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                                   0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
// The ANSI palette index of a VGA colour (red and blue swap places).
int AnsiIndex(int vga) { return ((vga & 1) << 2 | (vga & 2) | (vga & 4) >> 2) + (vga & 8); }

// The default attribute 0x07 is light grey (7) on black (0). Several byte tests count on it: a
// cell later written with 0x07 needs no colour change.
TermFrame BlankFrame(std::uint8_t attr = 0x07) {
  return TermFrame(ScreenCols, ScreenRows, Cell{' ', attr});
}

// Renders frames into an emulated 80x25 terminal and checks what it shows.
class Renderer : public ::testing::Test {
 protected:
  // RenderFrame brings this up to date with what it sent, so the next call yields only
  // differences. Assigning TermState{} forgets all that and forces a repaint.
  TermState shown;
  VirtualTerminal vt{80, 25};
  TermFrame frame = BlankFrame();

  // Renders the difference, applies it to the emulator and hands back the same bytes, so a test
  // can check both the wording and the effect of one update.
  std::string Send(ColorMode mode = ColorMode::TrueColor, bool full = false) {
    std::string bytes = RenderFrame(shown, frame, mode, full);
    vt.Write(bytes);
    return bytes;
  }

  // Every cell and the cursor of the emulated terminal match the frame.
  void ExpectTerminalShowsFrame(ColorMode mode) {
    // Frame and emulator both count columns and rows from 1. The ASSERT macros below leave only
    // this function, so a caller that goes on afterwards wraps the call in ASSERT_NO_FATAL_FAILURE
    // to stop at the first bad frame.
    for (int y = 1; y <= frame.rows; ++y) {
      for (int x = 1; x <= frame.cols; ++x) {
        const Cell& want = frame.At(x, y);
        SCOPED_TRACE(testing::Message() << "cell " << x << "," << y << " ch " << int(want.ch) << " attr " << int(want.attr));
        VirtualTerminal::CellView got = vt.Cell(x, y);
        // The emulator may report a cell without a character as empty text; on screen that is the
        // same as a space.
        std::string text = got.text.empty() ? " " : got.text;
        // The mask drops the bright bit (0x08) and the blink bit (0x80), so 0x00, 0x08, 0x80 and
        // 0x88 are the four attributes whose character has to appear as a space in monochrome.
        bool invisible = mode == ColorMode::Mono && (want.attr & 0x77) == 0;
        ASSERT_EQ(text, invisible ? " " : Cp437ToUtf8(std::string(1, static_cast<char>(want.ch))));
        // In iCE colours bit 7 is the background's intensity, and nothing blinks.
        const int bg = frame.iceColors ? want.attr >> 4 : want.attr >> 4 & 7;
        const bool blink = !frame.iceColors && (want.attr & 0x80) != 0;
        // Only 24-bit mode tells the two kinds of cell apart: chrome cells must arrive as palette
        // indexes, which follow the user's colour scheme, and the others as RGB values, where the
        // emulator's index is -1. With 16 colours both kinds are indexes.
        if (mode == ColorMode::TrueColor && want.chrome) {
          ASSERT_EQ(got.fg.index, AnsiIndex(want.attr & 0x0F)) << "the screen's own cells in the terminal's colours";
          ASSERT_EQ(got.bg.index, AnsiIndex(bg));
          ASSERT_EQ(got.blink, blink);
        } else if (mode == ColorMode::TrueColor) {
          ASSERT_EQ(got.fg.index, -1) << "the drawing's cells exact";
          ASSERT_EQ(got.fg.Rgb(), Vga[want.attr & 0x0F]);
          ASSERT_EQ(got.bg.Rgb(), Vga[bg]);
          ASSERT_EQ(got.blink, blink);
        } else if (mode == ColorMode::Ansi16) {
          ASSERT_EQ(got.fg.index, AnsiIndex(want.attr & 0x0F));
          ASSERT_EQ(got.bg.index, AnsiIndex(bg));
          ASSERT_EQ(got.blink, blink);
        } else {
          // Monochrome has no colours to compare, so only text and blinking are checked here. An
          // invisible cell such as 0x80 is expected not to blink, although its bit 7 is set.
          ASSERT_EQ(got.blink, blink && !invisible);
        }
      }
    }
    // The position counts only while the cursor can be seen; a hidden cursor may stand anywhere.
    bool visible = frame.cursorShape != CursorHidden;
    EXPECT_EQ(vt.cursorVisible(), visible);
    if (visible) {
      EXPECT_EQ(vt.cursorX(), frame.cursorX);
      EXPECT_EQ(vt.cursorY(), frame.cursorY);
    }
  }
};

TEST_F(Renderer, RandomChangesAlwaysLeaveTheTerminalShowingTheFrame) {
  struct Size {
    int cols, rows, rounds;
  };
  for (Size size : {Size{80, 25, 60}, Size{200, 60, 12}})
    for (ColorMode mode : {ColorMode::TrueColor, ColorMode::Ansi16, ColorMode::Mono}) {
      SCOPED_TRACE(testing::Message() << size.cols << "x" << size.rows << " mode " << static_cast<int>(mode));
      // The generator restarts for each size and mode, and the mode has no influence on the draws,
      // so the three modes are tested with identical frames.
      std::mt19937 rng(1234);
      vt.Resize(size.cols, size.rows);
      shown = TermState{};
      // The 80-column pass lets the renderer use the terminal's saved cursor, the 200-column pass
      // forbids it, so both ways of moving about meet random input.
      shown.savedCursorFree = size.cols == 80;
      frame = TermFrame(size.cols, size.rows);
      Send(mode);
      for (int round = 0; round < size.rounds; ++round) {
        // Each tenth round, beginning with round 0, makes 2000 runs and changes much of the
        // screen; the rounds between make 0 to 39, which leaves gaps for the renderer to jump or
        // rewrite.
        int changes = round % 10 == 0 ? 2000 : static_cast<int>(rng() % 40);
        for (int i = 0; i < changes; ++i) {
          // Changes come in short runs along a row, as drawing does.
          int y = static_cast<int>(rng() % static_cast<unsigned>(size.rows));
          int x = static_cast<int>(rng() % static_cast<unsigned>(size.cols));
          // Three runs in four take 0x1E, so neighbouring runs often share their colours; the
          // fourth takes any byte, blinking and invisible attributes included.
          std::uint8_t attr = static_cast<std::uint8_t>(rng() % 4 == 0 ? rng() : 0x1E);
          const bool chrome = rng() % 3 == 0;
          // The limit is drawn again at each step: the first cell is always written, later ones
          // grow less likely, and a run ends after six cells or at the right edge.
          for (int k = 0; k < 1 + static_cast<int>(rng() % 6) && x + k < size.cols; ++k)
            frame.At(x + k + 1, y + 1) = chrome ? ChromeCell(static_cast<std::uint8_t>(rng()), attr)
                                                : Cell{static_cast<std::uint8_t>(rng()), attr};
        }
        frame.cursorX = 1 + static_cast<int>(rng() % static_cast<unsigned>(size.cols));
        frame.cursorY = 1 + static_cast<int>(rng() % static_cast<unsigned>(size.rows));
        frame.cursorShape = static_cast<std::uint8_t>(rng() % 4);
        // One round halfway (30 of 60, or 6 of 12) asks for a full repaint, to show that
        // incremental updates carry on correctly after it.
        Send(mode, round == size.rounds / 2);
        ASSERT_NO_FATAL_FAILURE(ExpectTerminalShowsFrame(mode)) << "round " << round;
      }
    }
}

// Small changes in a few colours, as typing beside the status line makes them, in every order the
// renderer may choose: the terminal shows each frame, in each mode.
TEST_F(Renderer, SmallChangesInFewColoursLeaveTheTerminalShowingTheFrame) {
  static constexpr std::uint8_t attrs[] = {0x07, 0x1F, 0x1E, 0x70, 0x8C};
  for (ColorMode mode : {ColorMode::TrueColor, ColorMode::Ansi16, ColorMode::Mono})
  for (bool savedCursorFree : {false, true}) {
    SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(mode) << (savedCursorFree ? " with DECSC" : ""));
    std::mt19937 rng(99);
    vt.Resize(80, 25);
    shown = TermState{};
    shown.savedCursorFree = savedCursorFree;
    frame = BlankFrame();
    Send(mode);
    for (int round = 0; round < 400; ++round) {
      const int runs = 1 + static_cast<int>(rng() % 4);
      for (int i = 0; i < runs; ++i) {
        const int y = 1 + static_cast<int>(rng() % 25);
        const int x = 1 + static_cast<int>(rng() % 78);
        // The choice widens with the round: round 0 draws from the first two attributes, round 3
        // from all five, then it starts over. Few colours make it likely that a change matches the
        // rendition already in force.
        const std::uint8_t attr = attrs[rng() % (2 + round % 4)];
        const int len = 1 + static_cast<int>(rng() % 3);
        const bool chrome = attr == 0x1F;  // the status line's colours, as the screen's own
        for (int k = 0; k < len && x + k <= 80; ++k) {
          const auto ch = static_cast<std::uint8_t>('a' + rng() % 26);
          frame.At(x + k, y) = chrome ? ChromeCell(ch, attr) : Cell{ch, attr};
        }
        // Often the cursor ends just after a run, as after a typed character, or on the last column.
        if (rng() % 2 == 0) {
          // A run of three from column 78 ends at 80, and 78 + 3 = 81 would lie off the screen, so
          // the cursor stays on column 80.
          frame.cursorX = std::min(x + len, 80);
          frame.cursorY = y;
        }
      }
      frame.cursorShape = static_cast<std::uint8_t>(rng() % 8 == 0 ? CursorHidden : CursorUnderline);
      Send(mode);
      ASSERT_NO_FATAL_FAILURE(ExpectTerminalShowsFrame(mode)) << "round " << round;
    }
  }
}

// A typed character in the drawing's exact colour and the position's digit in the status line's
// colours, the screen's own (rows 2 and 25, as the editor's status line and a window's last row).
// Without the saved cursor each frame writes first what is in the rendition in force, so it changes
// colour once; with it, the visit to the status line sits between DECSC and DECRC, which bring the
// cursor and the drawing's colour back in two bytes: one short colour change a frame.
TEST_F(Renderer, TypingBesideTheStatusLineChangesColourOnce) {
  // Attribute 0x1F in the terminal's own colours: foreground 15 is SGR 97, and background 1, VGA
  // blue, is ANSI 4, hence 44. Attribute 0x07 in exact colours: 0xAAAAAA is 170;170;170 on black.
  const std::string status = "\x1b[97;44m", drawing = "\x1b[38;2;170;170;170;48;2;0;0;0m";
  struct Case {
    bool savedCursorFree;
    std::string want[3];
  };
  // Without the saved cursor the order alternates: frame one ends in the status colours, so frame
  // two writes its digit first and only then changes colour for the "b", which leaves frame three
  // ready to begin with "c". The literals are split after \x1b because a hex escape takes in every
  // hex digit that follows, and "\x1b7" would be read as one escape.
  const Case cases[] = {
      {false, {"a\x1b[2;6H" + status + "1\x1b[25;11H", "\x1b[2;6H2\x1b[25;11H" + drawing + "b", "c\x1b[2;6H" + status + "3\x1b[25;13H"}},
      {true, {"a\x1b" "7\x1b[2;6H" + status + "1\x1b" "8", "b\x1b" "7\x1b[2;6H" + status + "2\x1b" "8",
              "c\x1b" "7\x1b[2;6H" + status + "3\x1b" "8"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.savedCursorFree ? "with DECSC" : "without");
    shown = TermState{};
    shown.savedCursorFree = c.savedCursorFree;
    frame = BlankFrame();
    // The whole status row is in place before the first Send, so that afterwards only the digit in
    // column 6 differs.
    for (int x = 1; x <= 80; ++x) frame.At(x, 2) = ChromeCell('0', 0x1F);
    frame.cursorX = 10;
    frame.cursorY = 25;
    Send();
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      // The character goes in at the cursor's old column before the cursor moves on. The terminal
      // advances by itself in the same way, so no cursor movement has to be sent for it.
      frame.At(frame.cursorX, 25) = Cell{static_cast<std::uint8_t>('a' + i), 0x07};
      frame.At(6, 2) = ChromeCell(static_cast<std::uint8_t>('1' + i), 0x1F);
      ++frame.cursorX;
      EXPECT_EQ(Send(), c.want[i]);
      ASSERT_NO_FATAL_FAILURE(ExpectTerminalShowsFrame(ColorMode::TrueColor));
    }
  }
}

// The drawing's palette colours its own cells, never the screen's: with a palette of its own, a
// drawing's cell shows the palette's colour exactly and the status line the terminal's blue.
TEST_F(Renderer, ADrawingsPaletteLeavesTheScreensOwnCellsInTheTerminalsColours) {
  // Both cells below have attribute 0x1F and so refer to this entry for their background; only
  // their kind differs. The chrome cell must still come out as ANSI 4, the terminal's blue.
  frame.palette[1] = 0x123456;
  frame.At(1, 1) = ChromeCell('S', 0x1F);
  frame.At(2, 1) = Cell{'D', 0x1F};
  for (ColorMode mode : {ColorMode::TrueColor, ColorMode::Ansi16}) {
    SCOPED_TRACE(static_cast<int>(mode));
    shown = TermState{};
    Send(mode);
    EXPECT_EQ(vt.Cell(1, 1).bg.index, 4);
    EXPECT_EQ(vt.Cell(1, 1).fg.index, 15);
    if (mode == ColorMode::TrueColor) EXPECT_EQ(vt.Cell(2, 1).bg.Rgb(), 0x123456u);
    else EXPECT_EQ(vt.Cell(2, 1).bg.index, AnsiIndex(NearestColor(0x123456, DefaultPalette)));
  }
}

// A frame of another size than the one shown (the terminal was resized) is sent whole, and the
// terminal then shows it.
TEST_F(Renderer, AFrameOfAnotherSizeRepaintsEverything) {
  struct Size {
    int cols, rows;
  };
  // The record is not reset between the sizes below: the change of size alone has to bring about
  // the repaint.
  Send();
  for (Size size : {Size{120, 40}, Size{80, 25}, Size{200, 60}}) {
    SCOPED_TRACE(testing::Message() << size.cols << "x" << size.rows);
    vt.Resize(size.cols, size.rows);
    TermFrame next(size.cols, size.rows, Cell{'.', 0x1E});
    // A distinct character in the bottom right corner shows that writing the last cell does not
    // scroll the screen; a scroll would shift the rows and fail the comparison.
    next.At(size.cols, size.rows) = Cell{'z', 0x4F};
    next.cursorX = size.cols;
    next.cursorY = size.rows - 1;
    frame = next;
    const std::string bytes = Send();
    // rfind with position 0 tests for a prefix. The reset comes before the erase because many
    // terminals fill erased cells with the background colour in force.
    EXPECT_EQ(bytes.rfind("\x1b[0m\x1b[H\x1b[2J", 0), 0u);
    ASSERT_NO_FATAL_FAILURE(ExpectTerminalShowsFrame(ColorMode::TrueColor));
    EXPECT_EQ(Send(), "") << "and then nothing, the same frame again";
  }
}

// iCE colours: random frames whose attributes have bit 7 show bright backgrounds and never blink,
// in every colour mode, and switching between the modes repaints the screen.
TEST_F(Renderer, IceColoursShowBitSevenAsABrightBackground) {
  for (ColorMode mode : {ColorMode::TrueColor, ColorMode::Ansi16, ColorMode::Mono}) {
    SCOPED_TRACE(static_cast<int>(mode));
    std::mt19937 rng(99);
    shown = TermState{};
    frame = BlankFrame();
    Send(mode);
    for (int round = 0; round < 30; ++round) {
      // Switches at rounds 0, 10 and 20: iCE colours are on for rounds 0 to 9, off for 10 to 19,
      // where bit 7 means blinking again, and on for the last ten.
      if (round % 10 == 0) frame.iceColors = !frame.iceColors;
      for (int i = 0; i < 300; ++i)
        frame.At(rng() % 80 + 1, rng() % 25 + 1) = Cell{static_cast<std::uint8_t>(rng()), static_cast<std::uint8_t>(rng() | 0x80)};
      const std::string bytes = Send(mode);
      if (round % 10 == 0) {
        EXPECT_NE(bytes.find("\x1b[2J"), std::string::npos) << "the mode changed: everything again";
      }
      ASSERT_NO_FATAL_FAILURE(ExpectTerminalShowsFrame(mode)) << "round " << round;
    }
  }
}

// 0xC7 has background 12 with iCE colours. VGA 12 is ANSI 9, bright red, sent as 101. Without them
// the same byte means background 4, sent as 41, plus blinking, SGR 5. The state is renewed before
// each further render so that the colours are sent in full.
TEST(RendererColors, BrightBackgroundsInEachMode) {
  TermFrame f = BlankFrame(0xC7);  // light grey on the bright background 12
  f.iceColors = true;
  TermState st;
  EXPECT_NE(RenderFrame(st, f, ColorMode::TrueColor).find("48;2;255;85;85"), std::string::npos);
  st = TermState{};
  const std::string ansi = RenderFrame(st, f, ColorMode::Ansi16);
  EXPECT_NE(ansi.find(";101"), std::string::npos) << "bright red background, aixterm's 101";
  EXPECT_EQ(ansi.find(";5"), std::string::npos) << "no blink";
  f.iceColors = false;
  st = TermState{};
  EXPECT_NE(RenderFrame(st, f, ColorMode::Ansi16).find(";41;5m"), std::string::npos) << "red and blinking";
}

TEST_F(Renderer, FirstFrameRepaintsEverythingAndStaysSmall) {
  for (auto& c : frame.cells) c = Cell{0xC5, 0x1E};  // ┼ everywhere: three UTF-8 bytes a cell
  std::string bytes = Send();
  EXPECT_EQ(bytes.rfind("\x1b[0m\x1b[H\x1b[2J", 0), 0u);
  // The characters alone take 2000 * 3 = 6000 bytes. Repeating the 31-byte colour sequence for
  // each cell would add 62000, so the limit of 16384 holds only if runs share their colours.
  EXPECT_LT(bytes.size(), 16u * 1024);
  ExpectTerminalShowsFrame(ColorMode::TrueColor);
}

TEST_F(Renderer, UnchangedFrameSendsNothing) {
  Send();
  EXPECT_EQ(RenderFrame(shown, frame, ColorMode::TrueColor), "");
}

// The jump names the row before the column, so At(10, 5) becomes 5;10. The bare \x1b[H takes the
// cursor home, as both coordinates default to 1.
TEST_F(Renderer, OneChangedCellIsAJumpAndItsCharacter) {
  Send();
  frame.At(10, 5) = Cell{'x', 0x07};
  EXPECT_EQ(Send(), "\x1b[5;10Hx\x1b[H");
  ExpectTerminalShowsFrame(ColorMode::TrueColor);
}

// Writing "x" in column 10 moves the terminal's cursor to 11, just where the frame wants it, so
// neither a jump before nor a move after is needed.
TEST_F(Renderer, TypingAtTheCursorIsOneByte) {
  frame.cursorX = 10;
  frame.cursorY = 5;
  Send();
  frame.At(10, 5) = Cell{'x', 0x07};
  frame.cursorX = 11;
  EXPECT_EQ(Send(), "x");
}

// The colours are sent once for five cells. There is no leading 0 in the sequence, because the
// rendition is known from the first frame and needs no reset.
TEST_F(Renderer, AttributeChangeSendsOneSgrForARun) {
  Send();
  for (int x = 0; x < 5; ++x) frame.At(x + 1, 3) = Cell{'a', 0x1E};
  std::string bytes = Send();
  EXPECT_EQ(bytes, "\x1b[3H\x1b[38;2;255;255;85;48;2;0;0;170maaaaa\x1b[H");
}

TEST_F(Renderer, SgrChangesOnlyTheHalfThatDiffers) {
  frame = BlankFrame(0x1E);
  Send();
  frame.At(2, 1) = Cell{'b', 0x1F};  // same background, other foreground
  std::string bytes = Send();
  EXPECT_NE(bytes.find("\x1b[38;2;255;255;255mb"), std::string::npos) << bytes;
  EXPECT_EQ(bytes.find("48;2"), std::string::npos) << bytes;
}

TEST_F(Renderer, ShortGapsAreRewrittenLongGapsAreJumped) {
  Send();
  frame.At(10, 5) = Cell{'x', 0x07};
  frame.At(12, 5) = Cell{'y', 0x07};  // one unchanged cell between: rewritten
  frame.At(51, 5) = Cell{'z', 0x07};  // far: a relative jump
  // Column 11 is rewritten as a space, one byte instead of a jump. After "y" in column 12 the
  // cursor stands at 13, and 51 - 13 = 38 gives the relative move.
  EXPECT_EQ(Send(), "\x1b[5;10Hx y\x1b[38Cz\x1b[H");
  ExpectTerminalShowsFrame(ColorMode::TrueColor);
}

TEST_F(Renderer, NextRowStartIsReachedWithCrLf) {
  for (int cols : {80, 200}) {
    SCOPED_TRACE(cols);
    vt.Resize(cols, 25);
    shown = TermState{};
    frame = TermFrame(cols, 25);
    // Starting in the last column lets "a" go out without a jump. The return then leads to column
    // 1 whether or not the terminal holds a wrap pending, and after "b" the cursor is already at
    // column 2 of row 4.
    frame.cursorX = cols;
    frame.cursorY = 3;
    Send();
    frame.At(cols, 3) = Cell{'a', 0x07};
    frame.At(1, 4) = Cell{'b', 0x07};
    frame.cursorX = 2;
    frame.cursorY = 4;
    EXPECT_EQ(Send(), "a\r\nb") << "after the last column the cursor's column is not known";
  }
}

struct ColorCase {
  const char* what;
  std::uint8_t attr;
  ColorMode mode;
  const char* sgr;
};

TEST(RendererColors, SgrOfEachModeFromAnUnknownState) {
  // Each sequence opens with 0, since nothing may be assumed about the rendition before it. Red on
  // cyan, 0xB4, shows the swapped bits: VGA 4 is ANSI 1, hence 31, and VGA 3 is ANSI 6, hence 46,
  // while bit 7 adds the 5.
  const ColorCase cases[] = {
      {"yellow on blue, 24-bit", 0x1E, ColorMode::TrueColor, "\x1b[0;38;2;255;255;85;48;2;0;0;170m"},
      {"brown on black, 24-bit", 0x06, ColorMode::TrueColor, "\x1b[0;38;2;170;85;0;48;2;0;0;0m"},
      {"blinking white on red, 24-bit", 0xCF, ColorMode::TrueColor, "\x1b[0;38;2;255;255;255;48;2;170;0;0;5m"},
      {"yellow on blue, 16 colours", 0x1E, ColorMode::Ansi16, "\x1b[0;93;44m"},
      {"cyan on black, 16 colours", 0x03, ColorMode::Ansi16, "\x1b[0;36;40m"},
      {"red on cyan blinking, 16 colours", 0xB4, ColorMode::Ansi16, "\x1b[0;31;46;5m"},
      {"mono normal", 0x07, ColorMode::Mono, "\x1b[0m"},
      {"mono bold", 0x0F, ColorMode::Mono, "\x1b[0;1m"},
      {"mono reverse", 0x70, ColorMode::Mono, "\x1b[0;7m"},
      {"mono underline", 0x01, ColorMode::Mono, "\x1b[0;4m"},
      {"mono bright underline", 0x09, ColorMode::Mono, "\x1b[0;1;4m"},
      {"mono blink", 0x87, ColorMode::Mono, "\x1b[0;5m"},
      {"mono invisible", 0x00, ColorMode::Mono, "\x1b[0m"},
  };
  for (const ColorCase& c : cases) {
    SCOPED_TRACE(c.what);
    TermFrame f = BlankFrame(c.attr);
    TermState st;
    std::string bytes = RenderFrame(st, f, c.mode);
    // Skips the four bytes of the erase sequence; what follows must begin with the colours of the
    // first cell.
    std::string afterClear = bytes.substr(bytes.find("\x1b[2J") + 4);
    EXPECT_EQ(afterClear.rfind(c.sgr, 0), 0u) << afterClear.substr(0, 40);
  }
}

TEST_F(Renderer, MonochromeAttributesShowAsBoldUnderlineReverseBlink) {
  struct MonoCase {
    std::uint8_t attr;
    bool bold, underline, reverse, blink, shown;
  };
  const MonoCase cases[] = {
      {0x07, false, false, false, false, true}, {0x0F, true, false, false, false, true},
      {0x70, false, false, true, false, true},  {0x01, false, true, false, false, true},
      {0x00, false, false, false, false, false}, {0x87, false, false, false, true, true},
      {0xF0, false, false, true, true, true},    {0x08, false, false, false, false, false},
  };
  // A blank frame goes first, so the eight cells arrive as an update in one row. Each then has to
  // drop what its left neighbour set: the bold of 0x0F must not reach the reversed 0x70.
  Send(ColorMode::Mono);
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) frame.At(i + 1, 1) = Cell{'M', cases[i].attr};
  Send(ColorMode::Mono);
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
    SCOPED_TRACE(testing::Message() << "attr " << int(cases[i].attr));
    VirtualTerminal::CellView c = vt.Cell(i + 1, 1);
    EXPECT_EQ(c.text, cases[i].shown ? "M" : " ");
    EXPECT_EQ(c.bold, cases[i].bold);
    EXPECT_EQ(c.underline, cases[i].underline);
    EXPECT_EQ(c.reverse, cases[i].reverse);
    EXPECT_EQ(c.blink, cases[i].blink);
    EXPECT_TRUE(c.fg.isDefault);
    EXPECT_TRUE(c.bg.isDefault);
  }
}

TEST_F(Renderer, ControlCodesAndHighCharactersShowAsTheirPictures) {
  Send();
  // Sent as they are, 13 would return the cursor and 27 would start an escape sequence, so the
  // codes must be translated to pictures. Codes 0 and 255 both look blank but differ: a space and
  // a no-break space.
  const std::uint8_t chars[] = {0, 1, 13, 27, 127, 0xDA, 0xB0, 0xFF};
  for (int i = 0; i < 8; ++i) frame.At(i + 1, 1) = Cell{chars[i], 0x07};
  Send();
  EXPECT_EQ(vt.Text(1, 1, 8), " ☺♪←⌂┌░\u00a0");
}

TEST(RendererPointer, PointerIsDrawnOverItsCellWithoutChangingVideoMemory) {
  VideoMemory video;
  video.Reset(0x03);
  video.At(3, 4) = Cell{'Q', 0x03};
  video.pointer = PointerView{true, 3, 4, 4, 0x4F};
  TermFrame f = ComposeFrame(video);
  EXPECT_EQ(f.At(3, 4), (Cell{4, 0x4F}));
  EXPECT_EQ(video.At(3, 4), (Cell{'Q', 0x03}));

  VirtualTerminal vt(80, 25);
  // One state serves all three renders, so the second and third send just the differences, and the
  // old pointer cell is restored only if the composed frame really holds the character beneath it.
  TermState st;
  vt.Write(RenderFrame(st, f, ColorMode::TrueColor));
  EXPECT_EQ(vt.Cell(3, 4).text, "♦");
  EXPECT_EQ(vt.Cell(3, 4).bg.index, 1) << "the pointer's red, the terminal's own";

  // The pointer moves on: its old cell shows the character under it again.
  video.pointer.x = 4;
  vt.Write(RenderFrame(st, ComposeFrame(video), ColorMode::TrueColor));
  EXPECT_EQ(vt.Cell(3, 4).text, "Q");
  EXPECT_EQ(vt.Cell(4, 4).text, "♦");

  video.pointer.visible = false;
  vt.Write(RenderFrame(st, ComposeFrame(video), ColorMode::TrueColor));
  EXPECT_EQ(vt.Cell(4, 4).text, " ");
}

TEST_F(Renderer, CursorShapesUseDecscusrAndDectcem) {
  struct ShapeCase {
    std::uint8_t shape;
    const char* bytes;
  };
  Send();  // class 0: the terminal's own shape
  // The steps build on each other. A repeated shape sends nothing, and returning from hidden to
  // the half block sends only the show sequence, because that shape was the last one set.
  const ShapeCase steps[] = {
      {CursorFullBlock, "\x1b[2 q"}, {CursorFullBlock, ""},         {CursorHalfBlock, "\x1b[4 q"},
      {CursorHidden, "\x1b[?25l"},   {CursorHidden, ""},            {CursorHalfBlock, "\x1b[?25h"},
      {CursorUnderline, "\x1b[0 q"}, {CursorFullBlock, "\x1b[2 q"},
  };
  for (const ShapeCase& s : steps) {
    SCOPED_TRACE(static_cast<int>(s.shape));
    frame.cursorShape = s.shape;
    EXPECT_EQ(Send(), s.bytes);
  }
  frame.cursorShape = CursorHalfBlock;
  Send();
  EXPECT_EQ(vt.cursorShape(), 2);  // libvterm's underline
  frame.cursorShape = CursorFullBlock;
  Send();
  EXPECT_EQ(vt.cursorShape(), 1);  // libvterm's block
  EXPECT_FALSE(vt.cursorBlink());
}

TEST_F(Renderer, FullRepaintResendsEverything) {
  frame.At(11, 11) = Cell{'k', 0x1E};
  Send();
  // Written straight to the emulator, past the record, which still believes the frame is on
  // screen. An ordinary Send would therefore find nothing to do; the full flag makes it ignore the
  // record.
  vt.Write("\x1b[2J");  // the terminal lost its contents (resize, a child program)
  std::string bytes = Send(ColorMode::TrueColor, true);
  EXPECT_EQ(bytes.rfind("\x1b[0m\x1b[H\x1b[2J", 0), 0u);
  ExpectTerminalShowsFrame(ColorMode::TrueColor);
}

TEST(RendererNotice, SizeNoticeFitsANarrowTerminal) {
  VirtualTerminal vt(30, 10);
  vt.Write(RenderSizeNotice(30, 10));
  std::string all;
  for (int y = 1; y <= 10; ++y) {
    // The first phrase sought below has 31 characters and cannot fit in 30 columns. It is found in
    // the joined rows only if the notice breaks between words, where the added space stands in for
    // the break.
    EXPECT_LE(vt.Row(y).size(), 30u);
    all += vt.Row(y) + " ";
  }
  EXPECT_NE(all.find("at least 80 columns and 25 rows"), std::string::npos) << all;
  EXPECT_NE(all.find("30 columns and 10 rows"), std::string::npos) << all;
  EXPECT_FALSE(vt.cursorVisible());
}

}  // namespace

namespace {

// What a terminal of each kind shows of exact colours: themselves in 24 bits; the nearest of
// xterm's 256 with 256 colours; the nearest of the 16 otherwise; and a drawing's own palette as
// its 24-bit colours (or their nearest).
TEST_F(Renderer, ExactColoursAsEachKindOfTerminalShowsThem) {
  std::mt19937 rng(5);
  for (Cell& c : frame.cells) {
    const std::uint32_t fg = rng() & 0xFFFFFF, bg = rng() & 0xFFFFFF;
    // About a third of the cells use the palette, with bit 7 masked off so none blinks; the rest
    // carry two exact colours and the nearest attribute besides.
    c = rng() % 3 == 0 ? Cell{'p', static_cast<std::uint8_t>(rng() & 0x7F)}
                       : ExactCell('e', fg, bg, NearestAttr(fg, bg, DefaultPalette, false));
  }
  frame.palette[4] = 0x7E2553;
  for (ColorMode mode : {ColorMode::TrueColor, ColorMode::Ansi256, ColorMode::Ansi16}) {
    shown = TermState{};
    Send(mode, true);
    for (int y = 1; y <= ScreenRows; ++y)
      for (int x = 1; x <= ScreenCols; ++x) {
        const Cell& want = frame.At(x, y);
        const VirtualTerminal::CellView got = vt.Cell(x, y);
        const std::uint32_t fg = ForegroundOf(want, frame.palette), bg = BackgroundOf(want, frame.palette, false);
        SCOPED_TRACE(testing::Message() << "cell " << x << "," << y << " mode " << int(mode));
        // True for a palette cell whose foreground entry still has its default colour. With 256
        // colours its index is left unchecked, as the nearest-colour rule is tested on exact
        // colours and on the changed entry 4.
        const bool fromPalette = !want.exact && frame.palette[want.attr & 0x0F] == DefaultPalette[want.attr & 0x0F];
        if (mode == ColorMode::TrueColor) {
          ASSERT_EQ(got.fg.Rgb(), fg);
          ASSERT_EQ(got.bg.Rgb(), bg);
        } else if (mode == ColorMode::Ansi256) {
          if (!fromPalette) {
            ASSERT_EQ(got.fg.index, NearestXterm256(fg));
          }
          if (want.exact) {
            ASSERT_EQ(got.bg.index, NearestXterm256(bg));
          }
        } else {
          ASSERT_EQ(got.fg.index, AnsiIndex(NearestColor(fg, DefaultPalette)));
          ASSERT_EQ(got.bg.index, AnsiIndex(NearestColor(bg, DefaultPalette)));
        }
      }
  }
}

TEST(RendererColors, AnExactCellsSgrInEachMode) {
  TermFrame f = BlankFrame();
  for (Cell& c : f.cells) c = ExactCell('x', 0x1D2B53, 0x7E2553, 0x51);
  // 0x1D2B53 is 29;43;83 and 0x7E2553 is 126;37;83. In xterm's colour cube, 18 is 16 + 2 and 89 is
  // 16 + 2 * 36 + 1. The last two modes agree with the attribute 0x51: blue on magenta is 34;45,
  // and a foreground of 1 is underlined in monochrome.
  const std::pair<ColorMode, const char*> cases[] = {
      {ColorMode::TrueColor, "\x1b[0;38;2;29;43;83;48;2;126;37;83m"},
      {ColorMode::Ansi256, "\x1b[0;38;5;18;48;5;89m"},
      {ColorMode::Ansi16, "\x1b[0;34;45m"},
      {ColorMode::Mono, "\x1b[0;4m"},
  };
  for (const auto& [mode, sgr] : cases) {
    TermState st;
    const std::string bytes = RenderFrame(st, f, mode);
    const std::string afterClear = bytes.substr(bytes.find("\x1b[2J") + 4);
    EXPECT_EQ(afterClear.rfind(sgr, 0), 0u) << int(mode) << ": " << afterClear.substr(0, 40);
  }
}

}  // namespace
