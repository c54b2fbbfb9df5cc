// The table of screen-file formats: the format an extension or a name chooses, plain text for
// every other extension.
#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>
#include <utility>

#include "screenfile/formats.h"
#include "screenfile/writers.h"

namespace {

TEST(FormatsTest, TheExtensionChoosesTheFormatExactlyAsWritten) {
  struct Case {
    std::string ext, format;
    ScreenWriter writer;
  };
  const Case cases[] = {
      {".ANS", "ans", WriteAnsi},
      {".AVT", "avt", WriteAvatar},
      {".PAS", "pas", WritePascalSource},
      {".INC", "pas", WritePascalSource},  // an include file is the same Pascal source
      {".ASC", "asc", WritePlainText},
      {".PCB", "pcboard", WritePcBoard},
      {".BBS", "wildcat", WriteWildcat},  // Wildcat!'s display files
      {".MSG", "ctrla", WriteCtrlA},      // Synchronet's text and menu files
      // Every other extension is plain text: other names, other letter case, a part or more of one.
      {".TXT", "asc", WritePlainText},
      {"", "asc", WritePlainText},
      {".", "asc", WritePlainText},
      {".ans", "asc", WritePlainText},
      {".Avt", "asc", WritePlainText},
      {".AN", "asc", WritePlainText},
      {".ANSI", "asc", WritePlainText},
      {"ANS", "asc", WritePlainText},
      {".ANS ", "asc", WritePlainText},
      {".pcb", "asc", WritePlainText},
      {".PIP", "asc", WritePlainText},
      {".png", "asc", WritePlainText},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.ext + "'");
    const ScreenFormat& format = FormatForExtension(c.ext);
    EXPECT_EQ(format.name, c.format);
    EXPECT_EQ(format.write, c.writer);
  }
  // The picture is an export, offered by its extension too.
  EXPECT_EQ(FormatForExtension(".PNG").name, "png");
  EXPECT_EQ(FormatForExtension(".PNG").write, WritePng);
}

TEST(FormatsTest, TheNameChoosesTheFormat) {
  struct Case {
    std::string name, firstExtension;
    ScreenWriter writer;
  };
  const Case cases[] = {
      {"ans", ".ANS", WriteAnsi},
      {"avt", ".AVT", WriteAvatar},
      {"asc", ".ASC", WritePlainText},
      {"pas", ".PAS", WritePascalSource},
      {"pcboard", ".PCB", WritePcBoard},
      {"wildcat", ".BBS", WriteWildcat},
      {"ctrla", ".MSG", WriteCtrlA},
      {"pipe", "", WritePipe},  // chosen by name only
      {"wwiv", "", WriteWwiv},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ScreenFormat* format = FormatNamed(c.name);
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->name, c.name);
    EXPECT_EQ(format->extensions.empty() ? "" : format->extensions.front(), c.firstExtension);
    EXPECT_EQ(format->write, c.writer);
  }
  // The exports: the picture, and the text for today's terminals, which no extension chooses.
  const std::pair<const char*, ScreenWriter> exports[] = {{"png", WritePng}, {"utf8", WriteUtf8Text}};
  for (const auto& [name, exporter] : exports) {
    SCOPED_TRACE(name);
    const ScreenFormat* format = FormatNamed(name);
    ASSERT_NE(format, nullptr);
    EXPECT_TRUE(format->IsExport());
    EXPECT_EQ(format->write, exporter);
    EXPECT_FALSE(format->sauce.carried);
    EXPECT_EQ(format->carries.width, WidthFrom::NeverRead);
  }
  EXPECT_TRUE(FormatNamed("utf8")->extensions.empty());
  for (const char* unknown : {"", "ANS", "ansi", "PNG", "utf-8", "txt", ".ans", "PCBoard", "synchronet", "renegade"}) {
    SCOPED_TRACE(unknown);
    EXPECT_EQ(FormatNamed(unknown), nullptr);
  }
  EXPECT_EQ(&PlainTextFormat(), FormatNamed("asc"));
}

TEST(FormatsTest, EveryNameAndExtensionBelongsToOneFormat) {
  std::set<std::string_view> names, extensions;
  for (const ScreenFormat& format : ScreenFormats()) {
    SCOPED_TRACE(format.name);
    EXPECT_TRUE(names.insert(format.name).second) << "a name twice";
    EXPECT_EQ(FormatNamed(format.name), &format);
    // Every format has its writer; a screen file has its reader, an export none.
    EXPECT_NE(format.write, nullptr);
    EXPECT_EQ(format.read == nullptr, format.carries.width == WidthFrom::NeverRead);
    // A format without extensions is chosen by its name only.
    for (std::string_view ext : format.extensions) {
      EXPECT_TRUE(extensions.insert(ext).second) << ext << " in two formats";
      EXPECT_EQ(&FormatForExtension(ext), &format) << ext;
    }
  }
}

// The extensions several packages use: the content decides how a load reads them.
TEST(FormatsTest, SharedExtensionsAreLeftToTheContent) {
  for (const char* ext : {".BBS", ".MSG", ".ASC"}) EXPECT_TRUE(ExtensionNeedsDetection(ext)) << ext;
  for (const char* ext : {".bbs", ".Msg"}) EXPECT_TRUE(ExtensionNeedsDetection(ext)) << ext;
  for (const char* ext : {".ANS", ".AVT", ".PCB", ".PAS", ".TXT", "", ".MSG "})
    EXPECT_FALSE(ExtensionNeedsDetection(ext)) << ext;
}

// Each screen-file format's row: its reader (the codes' own, or a dialect of the interpreter), its
// SAUCE record's types and where a read drawing's width comes from.
TEST(FormatsTest, EachFormatsRowSaysHowItIsReadAndRecorded) {
  struct Row {
    const char* name;
    ScreenReader reader;
    SauceType sauce;
    WidthFrom width;
    IceMarking ice;
  };
  const Row rows[] = {
      {"ans", ReadAnsiScreen, {true, 1, 1}, WidthFrom::Record, IceMarking::AnsiSequence},
      {"avt", ReadAvatarScreen, {true, 1, 5}, WidthFrom::Record, IceMarking::None},
      {"asc", ReadAnsiScreen, {true, 1, 0}, WidthFrom::Record, IceMarking::None},
      {"pas", ReadCombinedScreen, {false}, WidthFrom::Screen, IceMarking::PascalLine},
      {"pcboard", ReadPcBoard, {false}, WidthFrom::Screen, IceMarking::None},
      {"wildcat", ReadWildcat, {false}, WidthFrom::Screen, IceMarking::None},
      {"ctrla", ReadCtrlA, {false}, WidthFrom::Screen, IceMarking::None},
      {"pipe", ReadPipe, {false}, WidthFrom::Screen, IceMarking::None},
      {"wwiv", ReadWwiv, {false}, WidthFrom::Screen, IceMarking::None},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const ScreenFormat* format = FormatNamed(row.name);
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->read, row.reader);
    EXPECT_EQ(format->sauce.carried, row.sauce.carried);
    if (row.sauce.carried) {
      EXPECT_EQ(format->sauce.dataType, row.sauce.dataType);
      EXPECT_EQ(format->sauce.fileType, row.sauce.fileType);
    }
    EXPECT_EQ(format->carries.width, row.width);
    EXPECT_EQ(format->carries.ice, row.ice);
    EXPECT_FALSE(format->carries.palette);
    EXPECT_FALSE(format->carries.font);
  }
  std::size_t screenFiles = 0;
  for (const ScreenFormat& format : ScreenFormats()) screenFiles += format.IsExport() ? 0 : 1;
  EXPECT_EQ(screenFiles, std::size(rows));
  // A file named as an export is read as any name no format lists.
  EXPECT_EQ(ReaderForName("X.PNG"), ReadCombinedScreen);
  EXPECT_EQ(ReaderForName("X.TXT"), ReadAnsiScreen);
  EXPECT_EQ(ReaderForName("X.bbs"), ReadAvatarScreen);
  EXPECT_EQ(ReaderForName("x.pcb"), ReadPcBoard);
}

}  // namespace
