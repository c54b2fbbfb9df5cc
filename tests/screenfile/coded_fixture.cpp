/*
 * Runs a drawing's round trip for the tests: a table row pairs a writer with the codes that read
 * its bytes back, ReadAs rebuilds a drawing from them, and FirstDifference compares the two
 * through ShowSame.
 */
#include "screenfile/coded_fixture.h"

#include <cstdio>
#include <span>

const std::array<CodedFormat, 5> CodedFormats = {{
    {"pcboard", WritePcBoard, PcBoardCodes},
    {"wildcat", WriteWildcat, WildcatCodes},
    {"ctrla", WriteCtrlA, CtrlACodes},
    {"pipe", WritePipe, PipeCodes},
    {"wwiv", WriteWwiv, WwivHeartCodes},
}};

Document ReadAs(CodesOf codes, std::string_view bytes, ScreenEnd* end) {
  Document doc;
  ScreenEnd ignored;
  const std::span data(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  // A null end falls back on a local, so the reader has somewhere to report either way.
  ReadCodedScreen(codes(), data, doc, end ? *end : ignored);
  return doc;
}

bool ShowSame(Cell a, Cell b) {
  if (a.ch != b.ch) return false;
  // Blanks with 0x17 and 0x1F match; letters with those attributes differ.
  return a.ch == ' ' ? (a.attr & Attr::Background) == (b.attr & Attr::Background) : a.attr == b.attr;
}

std::string CellText(Cell c) {
  char text[32];
  std::snprintf(text, sizeof text, "{ch 0x%02X, attr 0x%02X}", c.ch, c.attr);
  return text;
}

std::optional<std::string> FirstDifference(const Document& want, const Document& got) {
  // Checked first, so the loops below ask neither drawing for a row it lacks.
  if (want.Rows() != got.Rows())
    return std::to_string(want.Rows()) + " rows wanted, " + std::to_string(got.Rows()) + " read";
  for (int y = 1; y <= want.Rows(); ++y)
    for (int x = 1; x <= want.Cols(); ++x)
      if (!ShowSame(want.At(x, y), got.At(x, y)))
        return "cell " + std::to_string(x) + "," + std::to_string(y) + ": " + CellText(want.At(x, y)) + " wanted, " +
               CellText(got.At(x, y)) + " read";
  return std::nullopt;
}
