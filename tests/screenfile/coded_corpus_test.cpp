// Real screens through the BBS colour-code formats: every screen of the shared corpus, as the
// interpreter draws it, saved in each format and read back. Where a format
// can say the screen, it reads back cell for cell; where it cannot, the cell it names really is one
// the format has no way to write. The screens a format could write, stacked into one tall drawing,
// go through it once more, rows below the screen's 23 included.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "screenfile/coded_fixture.h"
#include "screenfile/interpreter.h"
#include "support/corpus.h"

namespace fs = std::filesystem;

namespace {

// Why a format may refuse a cell, checked from the cell alone and the format's published limits.
bool RefusalIsJustified(std::string_view format, const UnwritableCell& refused, const Document& doc) {
  const Cell cell = doc.At(refused.x, refused.y);
  constexpr std::uint8_t WwivColors[] = {0x07, 0x0B, 0x0E, 0x05, 0x1F, 0x02, 0x0C, 0x09, 0x06, 0x03};
  const bool wwivColor = std::ranges::find(WwivColors, cell.attr) != std::end(WwivColors);
  const int background = cell.attr & Attr::Background;
  switch (refused.why) {
    case UnwritableCell::Why::Colour:
      if (format == "pcboard") return cell.ch != ' ' && (cell.attr == 0x00 || cell.attr == 0xFF);
      if (format == "wwiv") return cell.ch == ' ' ? background != 0x00 && background != 0x10 : !wwivColor;
      return false;
    case UnwritableCell::Why::Character:
      return std::string_view("\t\n\f\r").find(static_cast<char>(cell.ch)) != std::string_view::npos ||
             (format == "wwiv" && cell.ch == 3);
    case UnwritableCell::Why::ReadsAsCode:
      return ((format == "pcboard" || format == "wildcat") && cell.ch == '@') || (format == "pipe" && cell.ch == '|');
    case UnwritableCell::Why::Limit: return false;
    case UnwritableCell::Why::ExactColour: return cell.exact;
    case UnwritableCell::Why::Blink: return false;  // the BBS codes say blink as they say colours
  }
  return false;
}

class CodedCorpusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::is_directory(Corpus)) GTEST_SKIP() << "no corpus at " << Corpus;
  }
  // The whole file as the interpreter draws it on a fresh drawing, every row of it.
  static Document Interpreted(const fs::path& path) {
    Document doc(ViewRows, Cell{' ', 0x03});
    TermInterpreter term(doc);
    term.Write(ReadBytes(path));
    term.Finish();
    return doc;
  }
  std::vector<fs::path> Files() const {
    std::vector<fs::path> files;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(Corpus))
      if (e.is_regular_file() && e.path().filename() != "SOURCES.txt" && e.path().filename() != "MANIFEST.tsv")
        files.push_back(e.path());
    std::ranges::sort(files);
    return files;
  }
};

TEST_F(CodedCorpusTest, EveryScreenReadsBackWhereTheFormatCanSayIt) {
  std::map<std::string, std::vector<Document>> written;  // by format, the screens it wrote
  std::map<std::string, std::map<std::string, int>> refusals;  // by format, the reasons and their counts
  const std::vector<fs::path> files = Files();
  ASSERT_FALSE(files.empty());
  for (const fs::path& file : files) {
    const Document screen = Interpreted(file);
    for (const CodedFormat& format : CodedFormats) {
      SCOPED_TRACE(std::string(format.name) + ": " + fs::relative(file, Corpus).string());
      const WriteResult result = format.writer(screen, screen.Bounds(), SaveAction::ClearScreen, {});
      if (!result.Ok()) {
        const Cell cell = screen.At(result.refused->x, result.refused->y);
        EXPECT_TRUE(RefusalIsJustified(format.name, *result.refused, screen))
            << "cell " << result.refused->x << "," << result.refused->y << " " << CellText(cell) << " why "
            << static_cast<int>(result.refused->why);
        ++refusals[format.name][std::to_string(static_cast<int>(result.refused->why))];
        continue;
      }
      EXPECT_EQ(FirstDifference(screen, ReadAs(format.codes, result.bytes)), std::nullopt);
      written[format.name].push_back(screen);
    }
  }
  // The screens each format wrote, one below the other, as one tall drawing.
  for (const CodedFormat& format : CodedFormats) {
    const std::vector<Document>& screens = written[format.name];
    std::cout << format.name << ": " << screens.size() << " of " << files.size() << " screens written";
    for (const auto& [why, count] : refusals[format.name]) std::cout << ", " << count << " refused for reason " << why;
    std::cout << "\n";
    if (screens.empty()) continue;
    SCOPED_TRACE(std::string(format.name) + ": the screens stacked");
    const int rows = std::min<int>(static_cast<int>(screens.size()) * ViewRows, Document::MaxRows);
    Document tall(rows, Cell{' ', CodedStartAttr});
    for (std::size_t i = 0; i < screens.size() && static_cast<int>(i + 1) * ViewRows <= rows; ++i)
      for (int y = 1; y <= ViewRows; ++y)
        for (int x = 1; x <= tall.Cols(); ++x) tall.Put(x, static_cast<int>(i) * ViewRows + y, screens[i].At(x, y));
    const WriteResult result = format.writer(tall, tall.Bounds(), SaveAction::None, {});
    ASSERT_TRUE(result.Ok()) << "cell " << result.refused->x << "," << result.refused->y;
    EXPECT_EQ(FirstDifference(tall, ReadAs(format.codes, result.bytes)), std::nullopt);
  }
}

}  // namespace
