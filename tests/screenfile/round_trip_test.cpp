// Saved screens read by real peers: a terminal emulator (libvterm) shows a saved .ANS as the
// drawing, and a saved .PAS compiled by Free Pascal prints the same bytes as the .ANS.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "e2e/virtual_terminal.h"
#include "platform/base/cp437.h"
#include "platform/base/text.h"
#include "screenfile/terminal_peer.h"
#include "screenfile/writer_fixture.h"
#include "screenfile/writers.h"
#include "support/temp_dir.h"

namespace {

constexpr SaveAction Home = SaveAction::Home, Clear = SaveAction::ClearScreen;

TEST(AnsiPeerTest, EveryColourChangeLandsTheTerminalOnTheNewAttribute) {
  VirtualTerminal term(80, 25);
  for (int oldAttr = 0; oldAttr < 256; ++oldAttr) {
    // The old attribute set from scratch, by the test's own reckoning.
    std::string full = "\x1b[0";
    if (oldAttr & 0x08) full += ";1";
    if (oldAttr & 0x80) full += ";5";
    full += ";3" + std::to_string(AnsiIndex[oldAttr & 7]) + ";4" + std::to_string(AnsiIndex[(oldAttr >> 4) & 7]) + "m";
    for (int newAttr = 0; newAttr < 256; ++newAttr) {
      term.Write("\r" + full + AnsiAttrChange(static_cast<std::uint8_t>(oldAttr), static_cast<std::uint8_t>(newAttr)) + "X");
      VirtualTerminal::CellView cell = term.Cell(1, 1);
      bool ok = FgIndex(cell.fg) == AnsiIndex[newAttr & 7] && BgIndex(cell.bg) == AnsiIndex[(newAttr >> 4) & 7] &&
                cell.bold == ((newAttr & 0x08) != 0) && cell.blink == ((newAttr & 0x80) != 0);
      ASSERT_TRUE(ok) << "from " << oldAttr << " to " << newAttr;
    }
  }
}

// A drawing of every printable CP437 character in random colours, blanks common, rows of
// every length.
std::vector<Put> RandomDrawing(unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<Put> puts;
  for (int y = 1; y <= 23; ++y) {
    int length = static_cast<int>(rng() % 81);
    for (int x = 1; x <= length; ++x) {
      int printable = static_cast<int>(rng() % 223);
      int c = rng() % 4 == 0 ? ' ' : printable < 95 ? printable + 32 : printable + 33;  // 32..126, 128..255
      puts.push_back({x, y, std::string(1, static_cast<char>(c)), static_cast<std::uint8_t>(rng() % 256)});
    }
  }
  return puts;
}

TEST(RoundTripTest, ASavedAnsShowsTheDrawingInATerminal) {
  const std::vector<Put> drawing = RandomDrawing(1234);
  std::string ans = WriteAnsi(DrawingOf(drawing), Rect{1, 1, 80, 23}, Clear).bytes;
  VirtualTerminal term(80, 25);
  term.Write(Cp437FileToUtf8(ans));
  // The drawing as cells, rows blank beyond what was put.
  std::vector<std::vector<Cell>> cells(24, std::vector<Cell>(81, Cell{' ', 3}));
  for (const Put& p : drawing) cells[p.y][p.x] = Cell{static_cast<std::uint8_t>(p.text[0]), p.attr};
  for (int y = 1; y <= 23; ++y) {
    int n = 80;
    while (n > 0 && cells[y][n].ch == ' ') --n;
    for (int x = 1; x <= 80; ++x) {
      SCOPED_TRACE("cell " + std::to_string(x) + "," + std::to_string(y));
      VirtualTerminal::CellView got = term.Cell(x, y);
      std::string want;
      AppendUtf8(want, x <= n ? Cp437ToUnicode(cells[y][x].ch) : U' ');
      ASSERT_EQ(got.text.empty() ? " " : got.text, want);
      if (x > n) continue;  // trailing blanks are not written
      const std::uint8_t a = cells[y][x].attr;
      ASSERT_EQ(BgIndex(got.bg), AnsiIndex[(a >> 4) & 7]);
      if (want == " ") continue;  // a blank keeps whatever foreground the terminal has
      ASSERT_EQ(FgIndex(got.fg), AnsiIndex[a & 7]);
      ASSERT_EQ(got.bold, (a & 0x08) != 0);
      ASSERT_EQ(got.blink, (a & 0x80) != 0);
    }
  }
}

// Cells that test the Pascal source hardest: a row of 80 attributes (split over AvStr lines),
// apostrophes, the control bytes, graphics and a coloured blank stretch.
std::vector<Put> DoorDrawing() {
  std::vector<Put> puts;
  for (int x = 1; x <= 80; ++x)
    puts.push_back({x, 1, std::string(1, static_cast<char>(x % 2 ? '\'' : 0xDB)), static_cast<std::uint8_t>(x * 7)});
  puts.push_back({1, 2, "It's 'quoted' ''", 0x1E});
  std::string controls;
  for (int c = 0; c < 32; ++c) controls += static_cast<char>(c);
  puts.push_back({5, 3, controls, 0x4F});
  puts.push_back({1, 4, "\xC9\xCD\xCD\xBB   \xB0\xB1\xB2 \xE0\xE1\xFF\x7F", 0x8A});
  puts.push_back({1, 5, "   ", 0x60});
  puts.push_back({4, 5, "x", 0x60});
  return puts;
}

TEST(RoundTripTest, ASavedPasCompiledIntoADoorPrintsTheAnsBytes) {
  TempDir dir;
  ASSERT_EQ(std::system("command -v fpc >/dev/null 2>&1"), 0) << "Free Pascal (fpc) is missing: run scripts/setup-deps";
  for (SaveAction action : {Home, Clear}) {
    SCOPED_TRACE("action " + std::to_string(static_cast<int>(action)));
    const std::vector<Put> drawing = DoorDrawing();
    const Rect rect{1, 1, 80, 6};
    std::string ans = WriteAnsi(DrawingOf(drawing), rect, action).bytes;
    dir.Write("BANNER.PAS", WritePascalSource(DrawingOf(drawing), rect, action).bytes);
    dir.Write("door.pas",
              "program Door;\n{$H-}\n"
              "procedure AvStr(S: String); begin Write(S) end;\n"
              "procedure AvStrLn(S: String); begin Write(S, #13#10) end;\n"
              "{$I BANNER.PAS}\n"
              "begin\n  DoBanner\nend.\n");
    std::string compile = "cd " + dir.path() + " && fpc -v0 door.pas >fpc.log 2>&1";
    ASSERT_EQ(std::system(compile.c_str()), 0) << dir.Read("fpc.log");
    ASSERT_EQ(std::system(("cd " + dir.path() + " && ./door >out.bin").c_str()), 0);
    EXPECT_EQ(dir.Read("out.bin"), ans);
  }
}

}  // namespace
