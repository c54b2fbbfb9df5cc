// Drawings in exact colours through the writers: the ANSI writer's PabloDraw sequences after the
// nearest SGR colours, the formats without 24-bit colours refusing the first exact cell unless the
// nearest colours are asked for, and the nearest colours themselves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/colour.h"
#include "screenfile/formats.h"
#include "screenfile/save_targets.h"
#include "screenfile/screen_file.h"
#include "screenfile/writer_fixture.h"
#include "screenfile/writers.h"

namespace {

// Builds small drawings whose cells carry 24-bit colours beside a palette attribute and checks
// what the writers make of them. The ANSI writer's bytes are compared whole, or counted and
// matched at their end for a drawing taller than the screen. The formats in ScreenFormats() are
// then run twice, plainly and with the nearest colours asked for, and a format without exact
// colours must give what it gives for a drawing already converted by InNearestColours. That
// conversion is checked by itself last, with and without iCE colours and with a changed palette.
const std::string Esc = "\x1b";
const Rect Row1{1, 1, 80, 1};

// A drawing of the cells given from (1, 1) on, the rest blank in attribute 3.
Document RowOf(const std::vector<Cell>& cells) {
  Document doc = DrawingOf({});
  // Columns count from 1, so cells[0] lands in column 1.
  for (std::size_t i = 0; i < cells.size(); ++i) doc.Put(static_cast<int>(i) + 1, 1, cells[i]);
  return doc;
}

TEST(ExactColoursTest, AnsiSaysThemInPabloDrawsFormAfterTheNearestColours) {
  // The two cells differ only in their character, so B can follow A without any colour sequence;
  // 0x01 is the palette attribute the SGR codes come from.
  const Cell navyA = ExactCell('A', 0x1D2B53, 0x000000, 0x01), navyB = ExactCell('B', 0x1D2B53, 0x000000, 0x01);
  struct Case {
    const char* what;
    std::vector<Cell> cells;
    std::string want;
  };
  // In the first case 0x01 departs from the starting colours only in its foreground, PC colour 1,
  // which SGR calls 34; 0x1D2B53 is then 29, 43, 83 in decimal, after a leading 0 for the
  // background or 1 for the foreground. Going from 0x01 to 0x09 adds only [1m, yet both 24-bit
  // sequences follow again although neither exact colour changed.
  const Case cases[] = {
      {"an exact cell: its nearest colours, then its background and foreground", {navyA},
       Esc + "[34m" + Esc + "[0;0;0;0t" + Esc + "[1;29;43;83tA\r\n"},
      {"the same exact colours again need nothing", {navyA, navyB},
       Esc + "[34m" + Esc + "[0;0;0;0t" + Esc + "[1;29;43;83tAB\r\n"},
      {"a palette cell after one ends the 24-bit colours with a full SGR", {navyA, Cell{'B', 0x07}},
       Esc + "[34m" + Esc + "[0;0;0;0t" + Esc + "[1;29;43;83tA" + Esc + "[0;37;40mB\r\n"},
      {"another foreground alone: only its sequence",
       {navyA, ExactCell('B', 0x202020, 0x000000, 0x01)},
       Esc + "[34m" + Esc + "[0;0;0;0t" + Esc + "[1;29;43;83tA" + Esc + "[1;32;32;32tB\r\n"},
      {"a change of the nearest colours says both 24-bit colours again",
       {navyA, ExactCell('B', 0x1D2B53, 0x000000, 0x09)},
       Esc + "[34m" + Esc + "[0;0;0;0t" + Esc + "[1;29;43;83tA" + Esc + "[1m" + Esc + "[0;0;0;0t" + Esc +
           "[1;29;43;83tB\r\n"},
      {"a blank says only its background, and is kept at the row's end when not black",
       {Cell{'A', 0x07}, ExactCell(' ', 0xFFFFFF, 0x102030, 0x10)},
       "A" + Esc + "[30;44m" + Esc + "[0;16;32;48t \r\n"},
      {"a blank on exact black at the row's end is left out, as a black one is",
       {Cell{'A', 0x07}, ExactCell(' ', 0xFFFFFF, 0x000000, 0x07)}, "A\r\n"},
  };
  for (const Case& c : cases) {
    const WriteResult written = WriteAnsi(RowOf(c.cells), Row1, SaveAction::None);
    ASSERT_TRUE(written.Ok()) << c.what;
    EXPECT_EQ(Show(written.bytes), Show(c.want)) << c.what;
  }
}

TEST(ExactColoursTest, ABackgroundThatWouldFillAScrolledRowIsEndedFirst) {
  Document doc = DrawingOf({}, 30);
  for (int y = 1; y <= 30; ++y) doc.Put(1, y, ExactCell('x', 0xFFFFFF, 0x203040, 0x17));
  const std::string bytes = WriteAnsi(doc, doc.Bounds(), SaveAction::None).bytes;
  // From the screen's last row (23) on, each line end scrolls a reader's screen: black first.
  const std::string blackEnd = "x" + Esc + "[0;37;40m\r\n";
  std::size_t ends = 0;
  for (std::size_t at = bytes.find(blackEnd); at != std::string::npos; at = bytes.find(blackEnd, at + 1)) ++ends;
  // Rows 23 to 30 each end in black, which makes 30 - 23 + 1 = 8.
  EXPECT_EQ(ends, 8u) << Show(bytes);
  // Row 29 ended in black, so row 30 needs all three sequences: [44m for the blue background of
  // 0x17, then 0x203040 as 32, 48, 64 and the white foreground.
  EXPECT_TRUE(bytes.ends_with("\r\n" + Esc + "[44m" + Esc + "[0;32;48;64t" + Esc + "[1;255;255;255t" + blackEnd))
      << "the row after says its colours again: " << Show(bytes);
}

// A drawing with its first exact cell at (5, 2), after palette cells.
Document WithExactCell() {
  // "left" fills columns 1 to 4 of row 2, so the exact cell at column 5 comes first in reading
  // order and the one at column 6 must not be the cell reported.
  Document doc = DrawingOf({{1, 1, "top", 0x1E}, {1, 2, "left", 0x07}});
  doc.Put(5, 2, ExactCell('#', 0x1D2B53, 0x7E2553, 0x51));
  doc.Put(6, 2, ExactCell('#', 0x000080, 0x000000, 0x01));
  return doc;
}

TEST(ExactColoursTest, FormatsWithoutThemRefuseTheFirstExactCellUnlessAskedForTheNearest) {
  const Document doc = WithExactCell();
  ScreenInfo info;
  for (const ScreenFormat& format : ScreenFormats()) {
    SCOPED_TRACE(std::string(format.name));
    const Rect area = DrawingExtent(doc);
    const WriteResult plain = WriteScreen(format, doc, area, SaveAction::None, info, "20260101", "PIC");
    const WriteResult nearest = WriteScreen(format, doc, area, SaveAction::None, info, "20260101", "PIC", TextColors::Sixteen, true);
    if (format.KeepsExactColours()) {
      EXPECT_TRUE(plain.Ok());
      EXPECT_EQ(plain.bytes, nearest.bytes) << "exact colours are kept whatever is asked";
      continue;
    }
    // An ASSERT, because the next line dereferences the refusal.
    ASSERT_TRUE(plain.refused);
    EXPECT_EQ(*plain.refused, (UnwritableCell{5, 2, UnwritableCell::Why::ExactColour}));
    EXPECT_EQ(WriteFailureText(format, plain),
              std::string(format.name) + " cannot write cell 5,2: it has no 24-bit colours (choose the nearest colours)");
    // In the nearest colours, the drawing is written (or refused for a palette colour) as a drawing
    // in those colours is.
    const Document near = InNearestColours(doc, info.palette, info.iceColors);
    // The drawing is converted beforehand, so this call does not ask for the nearest colours.
    const WriteResult direct = WriteScreen(format, near, area, SaveAction::None, info, "20260101", "PIC");
    EXPECT_EQ(nearest.bytes, direct.bytes);
    EXPECT_EQ(nearest.refused, direct.refused);
    // A refusal may remain for a palette colour the format lacks, but no exact cell is left to
    // cause one.
    if (nearest.refused) {
      EXPECT_NE(nearest.refused->why, UnwritableCell::Why::ExactColour);
    }
  }
  // A rectangle without the exact cells is written as it is.
  EXPECT_TRUE(WriteScreen(*FormatNamed("avt"), doc, Rect{1, 1, 80, 1}, SaveAction::None, info, "20260101").Ok());
}

TEST(ExactColoursTest, TheNearestColoursAreThePalettesByHowTheEyeSeesThem) {
  ScreenInfo info;
  const Document near = InNearestColours(WithExactCell(), info.palette, false);
  EXPECT_EQ(near.At(5, 2), (Cell{'#', 0x51})) << "navy on purple: blue on magenta";
  EXPECT_EQ(near.At(6, 2), (Cell{'#', 0x01})) << "navy on black: blue";
  EXPECT_EQ(near.At(1, 1), (Cell{'t', 0x1E})) << "palette cells stay";
  Document bright = DrawingOf({});
  bright.Put(1, 1, ExactCell('x', 0x000000, 0xFF6060, 0x40));
  EXPECT_EQ(InNearestColours(bright, info.palette, false).At(1, 1).attr & 0x80, 0) << "without iCE, 8 backgrounds";
  // 0xC0 is background 12, bright red, with foreground 0; the cell was stored with 0x40, so the
  // attribute is worked out anew from the exact colours.
  EXPECT_EQ(InNearestColours(bright, info.palette, true).At(1, 1), (Cell{'x', 0xC0})) << "in iCE, the bright ones too";
  info.palette[1] = 0x1D2B53;
  EXPECT_EQ(InNearestColours(WithExactCell(), info.palette, false).At(6, 2), (Cell{'#', 0x01})) << "the drawing's palette";
}

}  // namespace
