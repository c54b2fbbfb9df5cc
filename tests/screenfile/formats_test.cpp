// The table of screen-file formats: the format an extension or a name chooses, plain text for
// every other extension.
#include <gtest/gtest.h>

#include <set>
#include <string>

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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.ext + "'");
    const ScreenFormat& format = FormatForExtension(c.ext);
    EXPECT_EQ(format.name, c.format);
    EXPECT_EQ(format.writer, c.writer);
  }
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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ScreenFormat* format = FormatNamed(c.name);
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->name, c.name);
    EXPECT_EQ(format->extensions.front(), c.firstExtension);
    EXPECT_EQ(format->writer, c.writer);
  }
  for (const char* unknown : {"", "ANS", "ansi", "png", "txt", ".ans"}) {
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
    EXPECT_NE(format.writer, nullptr);
    ASSERT_FALSE(format.extensions.empty());
    for (std::string_view ext : format.extensions) {
      EXPECT_TRUE(extensions.insert(ext).second) << ext << " in two formats";
      EXPECT_EQ(&FormatForExtension(ext), &format) << ext;
    }
  }
}

}  // namespace
