// Every file of the shared corpus as Velmor reads it, beside the picture that ansilove (the
// field's usual renderer) draws of it, cell by cell: ansilove's PNG is read back by matching each
// 8x16 cell against the glyphs of its own font (ansilove_peer.h). Where ansilove departs from a
// caller's terminal, the terminal wins: those files are listed below with the reasons, and each
// reason is checked against the file (a listed file must show what its reason says, and must
// still differ, so that the list stays true). Every other file must come out the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "screenfile/ansilove_peer.h"
#include "screenfile/formats.h"
#include "screenfile/save_targets.h"
#include "screenfile/screen_file.h"
#include "screenfile/writers.h"
#include "support/temp_dir.h"
#include "support/corpus.h"

namespace fs = std::filesystem;

namespace {

std::span<const std::uint8_t> AsBytes(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// A file as Velmor reads it.
struct VelmorReading {
  Document doc;
  ScreenRead read;
  std::string bytes;  // the whole file
  std::string data;   // the screen data, without the end-of-file byte and the record
};

VelmorReading Read(const std::string& bytes, const std::string& name) {
  VelmorReading r;
  r.read = ReadScreen(AsBytes(bytes), name, r.doc);
  r.bytes = bytes;
  r.data = bytes.substr(0, r.read.dataLength);
  return r;
}

// The SGR parameters of the data, sequence by sequence.
std::vector<std::vector<int>> SgrSequences(const std::string& data) {
  std::vector<std::vector<int>> all;
  static const std::regex sgr("\x1b\\[([0-9;]*)m");
  for (auto it = std::sregex_iterator(data.begin(), data.end(), sgr); it != std::sregex_iterator(); ++it) {
    std::vector<int> params;
    std::stringstream text((*it)[1].str());
    for (std::string p; std::getline(text, p, ';');) params.push_back(p.empty() ? 0 : std::stoi(p));
    if (params.empty()) params.push_back(0);
    all.push_back(params);
  }
  return all;
}

bool Contains(const std::string& data, const std::string& pattern) { return std::regex_search(data, std::regex(pattern)); }

// Why ansilove's picture of a file is not what a caller's terminal shows, each with what the
// file must hold for the reason to apply.
struct Departure {
  const char* why;
  std::function<bool(const VelmorReading&)> applies;
};

const std::map<std::string, Departure> Departures = {
    {"avatar", {"ansilove knows no Avatar codes; Velmor reads .AVT and .BBS files as an Avatar terminal does",
                [](const VelmorReading& r) { return r.read.reader == ReadAvatarScreen; }}},
    {"not ansi", {"a .MEC name is not an ANSI screen's: Velmor keeps the original reading, which starts in Avatar's "
                  "cyan, where ansilove reads every file as ANSI from light grey",
                  [](const VelmorReading& r) { return r.read.reader == ReadCombinedScreen; }}},
    {"erase line", {"ansilove does nothing for ESC[K; a terminal clears the row from the cursor on",
                    [](const VelmorReading& r) { return Contains(r.data, "\x1b\\[[0-2]?K"); }}},
    {"sgr 1", {"ansilove's SGR 1 adds 8 to the colour number, so SGR 1 while bright (or after a 24-bit colour) "
               "leaves the sixteen colours",
               [](const VelmorReading& r) {
                 bool bold = false, trueColor = Contains(r.data, "\x1b\\[1;[0-9;]*t");
                 for (const std::vector<int>& sgr : SgrSequences(r.data))
                   for (int p : sgr) {
                     if (p == 1 && (bold || trueColor)) return true;
                     if (p == 0) bold = false;
                     if (p == 1) bold = true;
                   }
                 return false;
               }}},
    {"right edge", {"ansilove's ESC[nC can take the cursor past the last column, so the next character goes to "
                    "the next row; a terminal stops at the last column",
                    [](const VelmorReading& r) { return Contains(r.data, "\x1b\\[[0-9]*C"); }}},
    {"end of file", {"ansilove ends the file at its first ^Z; Velmor ends it only at a ^Z that the file's end, "
                     "the record or the letters SAUCE or COMNT follow, and draws any other",
                     [](const VelmorReading& r) { return r.data.find('\x1a') != std::string::npos; }}},
    {"music", {"ansilove knows no ANSI music and draws its notes as text",
               [](const VelmorReading& r) { return Contains(r.data, "\x1b\\[M[^0-9;]"); }}},
    {"no eof byte", {"the record follows the data without a ^Z, and ansilove, which takes one for granted, cuts the "
                     "data's last byte",
                     [](const VelmorReading& r) {
                       return r.read.info.sauce && r.read.dataLength < r.bytes.size() && r.bytes[r.read.dataLength] != '\x1a';
                     }}},
    {"controls", {"ansilove draws BEL and BS as glyphs; a terminal rings and steps back",
                  [](const VelmorReading& r) { return r.data.find_first_of("\a\b") != std::string::npos; }}},
};

// The files where ansilove departs from a terminal, and why (keys of Departures).
const std::map<std::string, std::vector<std::string>> DepartingFiles = {
    {"ansiprint64-demos/HOLIC2.ANS", {"erase line"}},
    {"ansiprint64-demos/LD-TFGS.ANS", {"end of file"}},
    {"ansiprint64-demos/M1.ANS", {"sgr 1"}},
    {"ansiprint64-demos/MQ-1984.ANS", {"no eof byte"}},
    {"ansiprint64-demos/ROY-DCOS22.ANS", {"right edge"}},
    {"ansiprint64-demos/ROY-DS.ANS", {"end of file"}},
    {"ansiprint64-demos/ROYART.ANS", {"sgr 1"}},
    {"ansiprint64-demos/X-ANSI.ANS", {"sgr 1"}},
    {"ansiprint64-demos/nf-ape.ans", {"sgr 1"}},
    {"enigma-bbs-art/general-test.ans", {"controls", "sgr 1"}},
    {"x84-default-art/kia3a.ans", {"end of file"}},
};

class AnsilovePeerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::is_directory(Corpus)) GTEST_SKIP() << "no corpus at " << Corpus;
    ASSERT_EQ(std::system("command -v ansilove >/dev/null 2>&1"), 0) << "ansilove is missing: run scripts/setup-deps";
    font = AnsiloveFont(dir.path());
    ASSERT_TRUE(font) << "ansilove drew no picture of its own font";
  }

  // The first difference between Velmor's reading of the data's first n bytes and ansilove's
  // picture of them.
  std::string DifferenceOfPrefix(const VelmorReading& whole, const fs::path& file, std::size_t n) {
    const std::string part = dir.path() + "/part" + file.extension().string();
    std::ofstream(part, std::ios::binary) << whole.data.substr(0, n);
    Document doc;
    ReadScreen(AsBytes(std::string_view(whole.data).substr(0, n)), file.filename().string(), doc);
    const std::optional<PeerPicture> p = AnsilovePicture(part, whole.read.info.iceColors, dir.path(), doc.Cols());
    return p ? FirstDifference(doc, whole.read.info.iceColors, *font, *p) : "ansilove failed";
  }

  // Where a file's pictures first part: the shortest prefix of its data (cut between sequences)
  // whose pictures differ, with the bytes before it.
  std::string WhereItParts(const VelmorReading& whole, const fs::path& file) {
    std::vector<std::size_t> cuts;
    const std::string& d = whole.data;
    for (std::size_t i = 0; i < d.size(); ++i) {
      if (d[i] == '\x1b' && i + 1 < d.size() && d[i + 1] == '[')
        for (i += 2; i < d.size() && !(d[i] >= 0x40 && d[i] <= 0x7E);) ++i;
      cuts.push_back(std::min(i + 1, d.size()));
    }
    if (cuts.empty() || DifferenceOfPrefix(whole, file, d.size()).empty()) return "the screen data alone is the same";
    std::size_t lo = 0, hi = cuts.size() - 1;
    while (lo + 1 < hi) {
      const std::size_t mid = (lo + hi) / 2;
      (DifferenceOfPrefix(whole, file, cuts[mid]).empty() ? lo : hi) = mid;
    }
    const std::size_t at = cuts[hi];
    std::string before;
    for (std::size_t i = at > 40 ? at - 40 : 0; i < at; ++i) {
      const unsigned char c = static_cast<unsigned char>(d[i]);
      before += c >= 32 && c < 127 ? std::string(1, static_cast<char>(c)) : "<" + std::to_string(c) + ">";
    }
    return "they part at byte " + std::to_string(at) + " (" + DifferenceOfPrefix(whole, file, at) + "), after: " + before;
  }

  TempDir dir;
  std::optional<PeerFont> font;
};

// The corpus files, by their names under the corpus folder; one empty name when there is no
// corpus, so that the case skips.
std::vector<std::string> CorpusFiles() {
  std::vector<std::string> names;
  if (fs::is_directory(Corpus))
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(Corpus))
      if (e.is_regular_file() && e.path().filename() != "MANIFEST.tsv" && e.path().filename() != "SOURCES.txt")
        names.push_back(fs::relative(e.path(), Corpus).string());
  std::sort(names.begin(), names.end());
  if (names.empty()) names.push_back("");
  return names;
}

class AnsilovePeerFile : public AnsilovePeerTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(AnsilovePeerFile, LooksAsAnsiloveDrawsItOrTheTerminalWins) {
  const std::string& name = GetParam();
  const fs::path file = Corpus / name;
  const VelmorReading velmor = Read(ReadBytes(file), file.filename().string());
  // ansilove draws the file as wide as Velmor reads it: as wide as its record says.
  const std::optional<PeerPicture> picture =
      AnsilovePicture(file.string(), velmor.read.info.iceColors, dir.path(), velmor.doc.Cols());
  ASSERT_TRUE(picture) << "ansilove drew no picture";
  const std::string difference = FirstDifference(velmor.doc, velmor.read.info.iceColors, *font, *picture);

  std::vector<std::string> reasons;
  if (const auto listed = DepartingFiles.find(name); listed != DepartingFiles.end()) reasons = listed->second;
  else if (velmor.read.reader != ReadAnsiScreen) reasons = {velmor.read.reader == ReadAvatarScreen ? "avatar" : "not ansi"};
  if (reasons.empty()) {
    EXPECT_EQ(difference, "") << WhereItParts(velmor, file);
    // Converted to ANSI, the drawing is still what ansilove draws.
    const WriteResult written = WriteAnsi(velmor.doc, velmor.doc.Bounds(), SaveAction::None, {});
    ASSERT_TRUE(written.Ok());
    const std::string converted = dir.path() + "/converted.ans";
    std::ofstream(converted, std::ios::binary) << written.bytes;
    const std::optional<PeerPicture> again =
        AnsilovePicture(converted, velmor.read.info.iceColors, dir.path(), velmor.doc.Cols());
    ASSERT_TRUE(again) << "ansilove drew no picture of the converted file";
    EXPECT_EQ(FirstDifference(velmor.doc, velmor.read.info.iceColors, *font, *again), "") << "the file converted to ANSI";
    return;
  }
  for (const std::string& reason : reasons) {
    ASSERT_TRUE(Departures.count(reason)) << reason;
    EXPECT_TRUE(Departures.at(reason).applies(velmor)) << "the file does not show what the reason says: "
                                                      << Departures.at(reason).why;
    RecordProperty("departs", Departures.at(reason).why);
  }
  EXPECT_NE(difference, "") << "the file no longer departs: take it off the list";
}

// A test's name from a corpus file's name: its letters and digits.
std::string FileCaseName(const ::testing::TestParamInfo<std::string>& info) {
  std::string n = std::to_string(info.index) + "_";
  for (char c : info.param) n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return n;
}

INSTANTIATE_TEST_SUITE_P(Corpus, AnsilovePeerFile, ::testing::ValuesIn(CorpusFiles()), FileCaseName);

// The corpus files in PabloDraw's 24-bit colours (an ESC[0;R;G;Bt or ESC[1;R;G;Bt); one empty
// name when there are none, so that the case skips.
std::vector<std::string> TrueColorCorpusFiles() {
  std::vector<std::string> names;
  for (const std::string& name : CorpusFiles())
    if (!name.empty() && Contains(ReadBytes(Corpus / name), "\x1b\\[[01];[0-9]*;[0-9]*;[0-9]*t")) names.push_back(name);
  if (names.empty()) names.push_back("");
  return names;
}

// The pixels two pictures differ in; one more than all when their sizes differ.
std::size_t DifferingPixels(const RgbPicture& a, const RgbPicture& b) {
  if (a.width != b.width || a.height != b.height) return std::max(a.pixels.size(), b.pixels.size()) + 1;
  std::size_t differ = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) differ += a.pixels[i] != b.pixels[i];
  return differ;
}

class TrueColorPeerFile : public AnsilovePeerTest, public ::testing::WithParamInterface<std::string> {};

// A screen in 24-bit colours keeps every exact colour: ansilove draws Velmor's reading of it exactly
// (unless ansilove departs from a terminal there, as listed), and its ANSI as Velmor writes it and
// its PNG export are the very pixels of ansilove's picture of the original; where ansilove departs,
// they are the pixels of Velmor's reading.
TEST_P(TrueColorPeerFile, ConvertedToAnsiAndPngEveryColourStays) {
  const std::string& name = GetParam();
  if (name.empty()) GTEST_SKIP() << "no corpus file in 24-bit colours";
  const fs::path file = Corpus / name;
  const VelmorReading velmor = Read(ReadBytes(file), file.filename().string());
  const bool ice = velmor.read.info.iceColors;
  const Rect whole = DrawingExtent(velmor.doc);
  const WriteResult ansi = WriteScreen(*FormatNamed("ans"), velmor.doc, whole, SaveAction::None, velmor.read.info, "20260101");
  ASSERT_TRUE(ansi.Ok());
  const std::string converted = dir.path() + "/converted.ans";
  std::ofstream(converted, std::ios::binary) << ansi.bytes;
  const std::optional<RgbPicture> again = AnsiloveRgb(converted, ice, dir.path(), false, velmor.doc.Cols());
  ASSERT_TRUE(again) << "ansilove drew no picture of the converted file";
  EXPECT_EQ(FirstExactDifference(velmor.doc, ice, *font, *again), "") << "the converted file";
  const WriteResult png = WriteScreen(*FormatNamed("png"), velmor.doc, whole, SaveAction::None, velmor.read.info, "20260101");
  ASSERT_TRUE(png.Ok()) << png.failure;
  const std::optional<RgbPicture> picture = DecodePng(png.bytes);
  ASSERT_TRUE(picture);
  EXPECT_EQ(DifferingPixels(*picture, *again), 0u) << "the PNG export";
  if (DepartingFiles.count(name)) return;
  const std::optional<RgbPicture> original = AnsiloveRgb(file.string(), ice, dir.path(), false, velmor.doc.Cols());
  ASSERT_TRUE(original) << "ansilove drew no picture of the original";
  EXPECT_EQ(FirstExactDifference(velmor.doc, ice, *font, *original), "") << "the original";
  EXPECT_EQ(DifferingPixels(*again, *original), 0u) << "the converted file beside the original";
  EXPECT_EQ(DifferingPixels(*picture, *original), 0u) << "the PNG export beside the original";
}

INSTANTIATE_TEST_SUITE_P(Corpus, TrueColorPeerFile, ::testing::ValuesIn(TrueColorCorpusFiles()), FileCaseName);

// What the comparison itself must catch: a wrong colour, a wrong character and a missing row.
TEST_F(AnsilovePeerTest, TheComparisonSeesEveryKindOfDifference) {
  const std::string file = dir.path() + "/small.ans";
  std::ofstream(file, std::ios::binary) << "\x1b[1;33;44mAB\r\nC";
  const std::optional<PeerPicture> picture = AnsilovePicture(file, false, dir.path());
  ASSERT_TRUE(picture);
  VelmorReading r = Read(ReadBytes(file), "small.ans");
  EXPECT_EQ(FirstDifference(r.doc, false, *font, *picture), "");
  Document wrongColor = r.doc;
  wrongColor.Put(2, 1, Cell{'B', 0x1C});
  EXPECT_NE(FirstDifference(wrongColor, false, *font, *picture), "");
  Document wrongChar = r.doc;
  wrongChar.Put(1, 2, Cell{'D', wrongChar.At(1, 2).attr});
  EXPECT_NE(FirstDifference(wrongChar, false, *font, *picture), "");
  Document extraRow = r.doc;
  extraRow.Put(1, 5, Cell{'E', 0x07});
  EXPECT_NE(FirstDifference(extraRow, false, *font, *picture), "");
  // Bit 7 is a bright background only in iCE colours.
  std::ofstream(file, std::ios::binary) << "\x1b[5;44mX";
  const std::optional<PeerPicture> ice = AnsilovePicture(file, true, dir.path());
  ASSERT_TRUE(ice);
  VelmorReading blink = Read(ReadBytes(file), "small.ans");
  EXPECT_EQ(FirstDifference(blink.doc, true, *font, *ice), "");
  EXPECT_NE(FirstDifference(blink.doc, false, *font, *ice), "");
}

}  // namespace
