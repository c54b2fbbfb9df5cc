// The colours beyond the attribute: xterm's table, the nearest colour as the eye sees it, and
// colours as #RRGGBB texts.
#include "platform/base/colour.h"

#include <gtest/gtest.h>

#include <random>

#include <string>
#include <string_view>

namespace {

TEST(ColourTest, XtermsTableIsTheCubeAndTheGreys) {
  struct Case {
    int n;
    std::uint32_t rgb;
  };
  for (const Case c : {Case{1, 0x800000}, {15, 0xFFFFFF}, {16, 0x000000}, {17, 0x00005F}, {196, 0xFF0000},
                       {231, 0xFFFFFF}, {232, 0x080808}, {244, 0x808080}, {255, 0xEEEEEE}})
    EXPECT_EQ(Xterm256Color(c.n), c.rgb) << c.n;
}

TEST(ColourTest, TheNearestKeepsTheHueWherePlainRgbTurnsToGrey) {
  struct Case {
    const char* what;
    std::uint32_t rgb;
    int vga;
  };
  const Case cases[] = {
      {"tk-machine's navy", 0x1D2B53, 1},  {"navy", 0x000080, 1},        {"tk-machine's purple", 0x7E2553, 5},
      {"purple", 0x800080, 5},             {"lavender", 0xE6E6FA, 15},   {"a mid grey stays grey", 0x808080, 7},
      {"a dark grey stays grey", 0x404040, 8}, {"near black", 0x0A0A0A, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(NearestColor(c.rgb, DefaultPalette), c.vga) << c.what;
  // Plain RGB distance would take the navy and the purple to dark grey.
  EXPECT_EQ(NearestVgaColor(0x1D, 0x2B, 0x53), 8);
  for (int c = 0; c < 16; ++c) EXPECT_EQ(NearestColor(DefaultPalette[static_cast<std::size_t>(c)], DefaultPalette), c);
  for (int n = 16; n < 256; ++n) EXPECT_EQ(NearestXterm256(Xterm256Color(n)), n == 231 ? 231 : n) << n;
  EXPECT_EQ(NearestXterm256(0x1D2B53), 18) << "a blue of the cube, not a grey";
}

TEST(ColourTest, ColoursAsHexTexts) {
  EXPECT_EQ(std::string(HexColor(0x1D2B53).data()), "#1D2B53");
  struct Case {
    std::string_view text;
    std::int64_t rgb;
  };
  for (const Case c : {Case{"#1D2B53", 0x1D2B53}, {"1d2b53", 0x1D2B53}, {" #ffffff ", 0xFFFFFF}, {"#000000", 0},
                       {"#12345", -1}, {"#1234567", -1}, {"#12345G", -1}, {"", -1}, {"#", -1}})
    EXPECT_EQ(ParseHexColor(c.text), c.rgb) << c.text;
}

}  // namespace

// The kept answers of NearestAttrs are those NearestAttr works out, for colours that meet in the
// same place of what it keeps, for a palette of a drawing's own and with and without iCE colours.
TEST(ColourTest, NearestAttrsAnswersAsNearestAttrDoes) {
  Palette own = DefaultPalette;
  own[1] = 0x203040;
  own[9] = 0x204060;
  std::mt19937 rng(7);
  for (const Palette& palette : {DefaultPalette, own}) {
    NearestAttrs attrs(palette);
    for (int i = 0; i < 20000; ++i) {
      // Few distinct colours, so that most answers are kept ones and many share a place.
      const std::uint32_t fg = rng() % 3000 * 5591, bg = rng() % 3000 * 7919 & 0xFFFFFF;
      const bool ice = i % 2 == 0;
      ASSERT_EQ(attrs.Of(fg & 0xFFFFFF, bg, ice), NearestAttr(fg & 0xFFFFFF, bg, palette, ice)) << std::hex << fg << " " << bg;
    }
  }
}
