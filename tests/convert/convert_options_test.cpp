// `velmor convert`'s command line: what each form of the options asks for, and every usage error
// (an unknown option is never taken for a file name).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/convert_options.h"

namespace {

using Args = std::vector<std::string>;

// Each row is one whole command line with the request it must become. The rows mix short and long
// spellings, joined and separate values, and options before and after the file names.
TEST(ConvertOptionsTest, TheOptionsInEachOfTheirForms) {
  struct Case {
    Args args;
    Args inputs;
    std::string output;
    // A format name, looked up with FormatNamed when the row is checked; nullptr means the request
    // must leave its format unset.
    const char* to;
    // Compared directly with the reader the request holds, so --from pipe must give ReadPipe
    // itself; nullptr means no --from.
    ScreenReader from;
    bool force;
    TextColors colors;
  };
  // In the third row --output takes "d" as its value, so only "a" and "b" are left as inputs, in
  // the order given. In the second, -ob.avt is split into -o and its value b.avt.
  const Case cases[] = {
      {{"a.ans", "-o", "b.avt"}, {"a.ans"}, "b.avt", nullptr, nullptr, false, TextColors::Sixteen},
      {{"-ob.avt", "a.ans"}, {"a.ans"}, "b.avt", nullptr, nullptr, false, TextColors::Sixteen},
      {{"--output", "d", "a", "b", "--to", "png"}, {"a", "b"}, "d", "png", nullptr, false, TextColors::Sixteen},
      {{"--output=d", "--to=utf8", "--truecolor", "a"}, {"a"}, "d", "utf8", nullptr, false, TextColors::TrueColor},
      {{"-f", "--from", "pipe", "a", "-o", "x"}, {"a"}, "x", nullptr, ReadPipe, true, TextColors::Sixteen},
      {{"--force", "--from=avt", "a", "-o", "x"}, {"a"}, "x", nullptr, ReadAvatarScreen, true, TextColors::Sixteen},
      // After --, names that look like options are files.
      {{"-o", "x", "--", "-a.ans", "--to"}, {"-a.ans", "--to"}, "x", nullptr, nullptr, false, TextColors::Sixteen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    // The second argument stands for NO_COLOR. Passing it empty keeps the colours these rows
    // expect independent of the environment the test runs in.
    const ConvertCommand command = ParseConvertArguments(c.args, "");
    // This must come before the std::get below, which throws on any other alternative. The message
    // is fetched only for a usage error, because the result could also be a ConvertInfo.
    ASSERT_TRUE(std::holds_alternative<ConvertRequest>(command))
        << (std::holds_alternative<ConvertUsageError>(command) ? std::get<ConvertUsageError>(command).message : "");
    const ConvertRequest& r = std::get<ConvertRequest>(command);
    EXPECT_EQ(r.inputs, c.inputs);
    EXPECT_EQ(r.output, c.output);
    EXPECT_EQ(r.to, c.to ? FormatNamed(c.to) : nullptr);
    EXPECT_EQ(r.from, c.from);
    EXPECT_EQ(r.force, c.force);
    EXPECT_EQ(r.colors, c.colors);
  }
}

// Neither "a" without an output nor --bogus after -V gives a usage error here. A result of another
// kind makes std::get throw, which fails the test.
TEST(ConvertOptionsTest, HelpAndVersionWinOverEverythingBeforeThem) {
  EXPECT_EQ(std::get<ConvertInfo>(ParseConvertArguments({"a", "--help"}, "")), ConvertInfo::Help);
  EXPECT_EQ(std::get<ConvertInfo>(ParseConvertArguments({"-h"}, "")), ConvertInfo::Help);
  EXPECT_EQ(std::get<ConvertInfo>(ParseConvertArguments({"-V", "--bogus"}, "")), ConvertInfo::Version);
  EXPECT_EQ(std::get<ConvertInfo>(ParseConvertArguments({"--version"}, "")), ConvertInfo::Version);
}

TEST(ConvertOptionsTest, UsageErrors) {
  struct Case {
    Args args;
    // The whole text is compared, so rewording a message or adding a format to its list means
    // changing the rows here.
    std::string message;
  };
  // Some rows fix which error wins or how strictly names match: an empty command line lacks both
  // input and output but reports the input, --tox is not read as --to with a value, and ANS is not
  // ans.
  const Case cases[] = {
      {{}, "no input files"},
      {{"-o", "x"}, "no input files"},
      {{"a.ans"}, "no output: -o OUT names the file or directory to write"},
      {{"a.ans", "-o"}, "-o needs a value"},
      {{"a.ans", "--to"}, "--to needs a value"},
      {{"a.ans", "-o", "x", "-o", "y"}, "-o is given twice"},
      {{"a.ans", "--output="}, "-o needs a file or directory name"},
      {{"--bogus", "a.ans", "-o", "x"}, "unknown option --bogus"},
      {{"a.ans", "-o", "x", "-x"}, "unknown option -x"},
      {{"a.ans", "-o", "x", "--tox"}, "unknown option --tox"},
      {{"a.ans", "-o", "x", "--force=yes"}, "unknown option --force=yes"},
      {{"-", "-o", "x"}, "standard input cannot be converted: name a file"},
      {{"a", "-o", "x", "--to", "gif"},
       "unknown format 'gif' for --to (ans, avt, asc, pas, pcboard, wildcat, ctrla, pipe, wwiv, png, utf8)"},
      {{"a", "-o", "x", "--to", "ANS"},
       "unknown format 'ANS' for --to (ans, avt, asc, pas, pcboard, wildcat, ctrla, pipe, wwiv, png, utf8)"},
      {{"a", "-o", "x", "--from", "png"}, "png is written only, never read for --from (ans, avt, asc, pas, pcboard, wildcat, ctrla, pipe, wwiv)"},
      {{"a", "-o", "x", "--from", "utf8"}, "utf8 is written only, never read for --from (ans, avt, asc, pas, pcboard, wildcat, ctrla, pipe, wwiv)"},
      {{"a", "-o", "x", "--from", "nope"}, "unknown format 'nope' for --from (ans, avt, asc, pas, pcboard, wildcat, ctrla, pipe, wwiv)"},
      {{"a", "-o", "x.png", "--truecolor"}, "--truecolor is for --to utf8"},
      {{"a", "-o", "x", "--to", "ans", "--truecolor"}, "--truecolor is for --to utf8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const ConvertCommand command = ParseConvertArguments(c.args, "");
    ASSERT_TRUE(std::holds_alternative<ConvertUsageError>(command));
    EXPECT_EQ(std::get<ConvertUsageError>(command).message, c.message);
  }
}

// NO_COLOR set (and not empty) takes the colours off the UTF-8 text unless --truecolor asks.
TEST(ConvertOptionsTest, NoColorTakesTheColoursOffUnlessAskedFor) {
  // An empty string counts as not set, so it keeps the sixteen colours.
  const std::pair<const char*, TextColors> cases[] = {{"", TextColors::Sixteen}, {"1", TextColors::None}};
  for (const auto& [noColor, colors] : cases)
    EXPECT_EQ(std::get<ConvertRequest>(ParseConvertArguments({"a", "-o", "x", "--to", "utf8"}, noColor)).colors, colors);
  // The same NO_COLOR value that gave None above now gives way to the explicit option.
  EXPECT_EQ(std::get<ConvertRequest>(ParseConvertArguments({"a", "-o", "x", "--to", "utf8", "--truecolor"}, "1")).colors,
            TextColors::TrueColor);
}

}  // namespace
