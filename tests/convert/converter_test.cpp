// The conversion engine on real files in a test directory: every pair of formats gives the very
// bytes the writer gives for the drawing; the batch goes on past every kind of failure, each
// named once; outputs are never half written, never replace a file unless forced, never one
// another; records, iCE colours and --from come through.
#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "convert/convert_options.h"
#include "convert/converter.h"
#include "screenfile/formats.h"
#include "screenfile/sauce.h"
#include "screenfile/save_targets.h"
#include "screenfile/screen_file.h"
#include "screenfile/writer_fixture.h"
#include "support/other_process.h"
#include "support/temp_dir.h"

namespace {

constexpr const char* Today = "20270102";

// A small drawing that every format can say: the colours WWIV's ten codes have, no character a
// package keeps for itself, every row written to its last cell so no blank inside a row depends
// on the colour a reader starts in.
Document Fixture(bool grey = false) {
  const auto attr = [grey](std::uint8_t a) { return grey ? std::uint8_t{0x07} : a; };
  return DrawingOf({
      {1, 1, "Velmor", attr(0x0E)},
      {7, 1, "\xc4\xc4\xc4\xbf", attr(0x07)},
      {1, 2, "\xb3ok", attr(0x1F)},
      {4, 2, "!", attr(0x0C)},
      {1, 3, std::string(80, '\xb1'), attr(0x0B)},
      {1, 4, "end", attr(0x07)},
  });
}

// How a test file of each format that is read back is named, and the --from it needs when its
// name does not say its format.
struct InputFormat {
  const char* format;
  const char* file;
  const char* from;  // nullptr: the name and content decide
};
constexpr InputFormat Inputs[] = {
    {"ans", "in.ans", nullptr},     {"avt", "in.avt", nullptr},    {"asc", "in.asc", nullptr},
    {"pcboard", "in.pcb", nullptr}, {"wildcat", "in.bbs", nullptr}, {"ctrla", "in.msg", nullptr},
    {"pipe", "in.txt", "pipe"},     {"wwiv", "in.txt", "wwiv"},
};

// A request to convert the inputs to the output.
ConvertRequest Request(std::vector<std::string> inputs, std::string output, const char* to = nullptr) {
  ConvertRequest r;
  r.inputs = std::move(inputs);
  r.output = std::move(output);
  r.to = to ? FormatNamed(to) : nullptr;
  return r;
}

// What a batch reported.
struct BatchResult {
  int code = -1;
  std::vector<std::pair<std::string, std::string>> failures;  // input, why
  std::vector<std::pair<std::size_t, std::size_t>> progress;
};

BatchResult RunBatch(const ConvertRequest& request) {
  BatchResult result;
  const auto planned = PlanConversion(request);
  if (const auto* error = std::get_if<ConvertUsageError>(&planned)) {
    ADD_FAILURE() << "usage error: " << error->message;
    return result;
  }
  ConvertReport report;
  report.failed = [&result](const std::string& in, const std::string& why) { result.failures.emplace_back(in, why); };
  report.progress = [&result](std::size_t done, std::size_t all) { result.progress.emplace_back(done, all); };
  result.code = RunConversion(request, std::get<ConvertPlan>(planned), report, Today);
  return result;
}

// The bytes the writer gives for the whole drawing, without a record.
std::string WriterBytes(const char* format, const Document& doc, const std::string& name, TextColors colors = TextColors::Sixteen) {
  const WriteResult w = WriteScreen(*FormatNamed(format), doc, DrawingExtent(doc), SaveAction::None, ScreenInfo{}, Today, name, colors);
  EXPECT_TRUE(w.Ok()) << format;
  return w.bytes;
}

// Every input format to every output format: the output is byte for byte what the output's
// writer gives for the drawing (plain text brings the characters only, so its conversions give
// what the writers give for the drawing in grey).
TEST(ConverterTest, EveryPairOfFormatsGivesTheWritersOwnBytes) {
  TempDir dir;
  const Document drawing = Fixture();
  // The ANSI writer's bytes for the fixture, as its own tests spell them out, so the expectations
  // below rest on known bytes.
  ASSERT_EQ(Show(WriterBytes("ans", drawing, "x.ans").substr(0, 30)), Show("\x1b[1;33mVelmor\x1b[0;37m\xc4\xc4\xc4\xbf\r\n\x1b[1;"));
  for (const InputFormat& in : Inputs) {
    dir.Write(in.file, WriterBytes(in.format, drawing, in.file));
    const Document& shown = std::string_view(in.format) == "asc" ? Fixture(true) : drawing;
    for (const ScreenFormat& out : ScreenFormats()) {
      // The formats of cells keep each blank's own attribute, which a reading of text gives as
      // its own; their conversions have tests of their own.
      if (out.carries.width == WidthFrom::OwnBytes) continue;
      SCOPED_TRACE(std::string(in.format) + " to " + std::string(out.name));
      const std::string output = dir.File("out." + std::string(out.name));
      ConvertRequest request = Request({dir.File(in.file)}, output, std::string(out.name).c_str());
      if (in.from) request.from = FormatNamed(in.from)->read;
      request.force = true;
      const BatchResult r = RunBatch(request);
      ASSERT_EQ(r.code, 0) << (r.failures.empty() ? "" : r.failures[0].second);
      EXPECT_EQ(Show(dir.Read("out." + std::string(out.name))), Show(WriterBytes(std::string(out.name).c_str(), shown, output)));
    }
  }
}

// An empty input gives an empty output in every format but the picture, which is a blank one.
TEST(ConverterTest, AnEmptyInputGivesAnEmptyOutput) {
  TempDir dir;
  dir.Write("empty.ans", "");
  for (const ScreenFormat& out : ScreenFormats()) {
    SCOPED_TRACE(std::string(out.name));
    const std::string output = dir.File("out." + std::string(out.name));
    ConvertRequest request = Request({dir.File("empty.ans")}, output, std::string(out.name).c_str());
    const BatchResult r = RunBatch(request);
    ASSERT_EQ(r.code, 0) << (r.failures.empty() ? "" : r.failures[0].second);
    const std::string written = dir.Read("out." + std::string(out.name));
    if (out.name == "png") EXPECT_EQ(written.substr(1, 3), "PNG");
    else EXPECT_EQ(Show(written), "");
  }
}

// A batch goes on past every failure, names each failed file once with its reason, writes the
// good files and nothing else, and counts every file in its progress.
TEST(ConverterTest, ABatchNamesEachFailureAndWritesTheRest) {
  TempDir dir;
  dir.MakeDir("out");
  dir.MakeDir("folder");
  dir.Write("good.ans", "\x1b[1;31mgood");
  dir.Write("second.ans", "two");
  ASSERT_EQ(mkfifo(dir.File("fifo.ans").c_str(), 0600), 0);
  dir.Write("locked.ans", "held");
  const LockHolder holder(dir.File("locked.ans"), LOCK_EX);
  ASSERT_TRUE(holder.holding());
  const std::vector<std::string> inputs = {dir.File("missing.ans"), dir.File("good.ans"),   dir.File("folder"),
                                           "/proc/self/mem",         dir.File("fifo.ans"),   "/dev/null",
                                           dir.File("locked.ans"),   dir.File("second.ans")};
  const BatchResult r = RunBatch(Request(inputs, dir.File("out"), "avt"));
  EXPECT_EQ(r.code, 1);
  const std::vector<std::pair<std::string, std::string>> failures = {
      {dir.File("missing.ans"), "no such file"},
      {dir.File("folder"), "is a directory"},
      {"/proc/self/mem", "cannot be read: Input/output error"},
      {dir.File("fifo.ans"), "not a regular file"},
      {"/dev/null", "not a regular file"},
      {dir.File("locked.ans"), "cannot be read: another program holds it locked"},
  };
  EXPECT_EQ(r.failures, failures);
  EXPECT_EQ(dir.Listing("out"), "good.avt second.avt");  // and no temporary file
  EXPECT_EQ(r.progress.size(), inputs.size());
  EXPECT_EQ(r.progress.back(), std::make_pair(inputs.size(), inputs.size()));
  // Every file converted: 0.
  EXPECT_EQ(RunBatch(Request({dir.File("good.ans")}, dir.File("out/again.ans"))).code, 0);
}

// An existing output fails its file unless forced; two inputs that name one output never
// replace each other (forced or not, the first keeps it); a missing directory on the way fails
// the file with the directory named.
TEST(ConverterTest, OutputsReplaceOnlyWhenForcedAndNeverEachOther) {
  TempDir dir;
  dir.MakeDir("a");
  dir.MakeDir("b");
  dir.MakeDir("out");
  dir.Write("a/x.ans", "first");
  dir.Write("b/x.ans", "second");
  dir.Write("out/old.asc", "old");

  BatchResult r = RunBatch(Request({dir.File("a/x.ans")}, dir.File("out/old.asc")));
  EXPECT_EQ(r.code, 1);
  ASSERT_EQ(r.failures.size(), 1u);
  EXPECT_EQ(r.failures[0].second, dir.File("out/old.asc") + " exists");
  EXPECT_EQ(dir.Read("out/old.asc"), "old");
  ConvertRequest forced = Request({dir.File("a/x.ans")}, dir.File("out/old.asc"));
  forced.force = true;
  EXPECT_EQ(RunBatch(forced).code, 0);
  EXPECT_EQ(dir.Read("out/old.asc"), "first\r\n");

  for (bool force : {false, true}) {
    SCOPED_TRACE(force ? "forced" : "not forced");
    ConvertRequest both = Request({dir.File("a/x.ans"), dir.File("b/x.ans")}, dir.File("out"), "asc");
    both.force = force;
    r = RunBatch(both);
    EXPECT_EQ(r.code, 1);
    ASSERT_FALSE(r.failures.empty());
    EXPECT_EQ(r.failures.back(),
              std::make_pair(dir.File("b/x.ans"), "its output " + dir.File("out/x.asc") + " is " + dir.File("a/x.ans") + "'s"));
    EXPECT_EQ(dir.Read("out/x.asc"), "first\r\n");
  }

  r = RunBatch(Request({dir.File("a/x.ans")}, dir.File("missing/out.avt")));
  EXPECT_EQ(r.code, 1);
  ASSERT_EQ(r.failures.size(), 1u);
  EXPECT_EQ(r.failures[0].second, "cannot write " + dir.File("missing/out.avt") + ": no such directory");
  EXPECT_FALSE(dir.Exists("missing"));
}

// A format that cannot say a cell fails that file with the cell and why, and writes nothing.
TEST(ConverterTest, AFormatThatCannotSayACellFailsThatFile) {
  TempDir dir;
  dir.Write("magenta.ans", "ab\x1b[35;42mc");
  const BatchResult r = RunBatch(Request({dir.File("magenta.ans")}, dir.File("out.txt"), "wwiv"));
  EXPECT_EQ(r.code, 1);
  ASSERT_EQ(r.failures.size(), 1u);
  EXPECT_EQ(r.failures[0].second, "wwiv cannot write cell 3,1: no code for its colour");
  EXPECT_FALSE(dir.Exists("out.txt"));
}

// A drawing in 24-bit colours: a format without them fails the file naming its first exact cell,
// unless --nearest asks for the nearest of the 16; ANSI keeps them either way.
TEST(ConverterTest, ExactColoursFailAFormatWithoutThemUnlessTheNearestAreAsked) {
  TempDir dir;
  dir.Write("navy.ans", "ab\x1b[38;2;29;43;83mc");
  const BatchResult refused = RunBatch(Request({dir.File("navy.ans")}, dir.File("out.avt"), "avt"));
  EXPECT_EQ(refused.code, 1);
  ASSERT_EQ(refused.failures.size(), 1u);
  EXPECT_EQ(refused.failures[0].second, "avt cannot write cell 3,1: it has no 24-bit colours (choose the nearest colours)");
  EXPECT_FALSE(dir.Exists("out.avt"));
  ConvertRequest nearest = Request({dir.File("navy.ans")}, dir.File("out.avt"), "avt");
  nearest.nearestColours = true;
  EXPECT_EQ(RunBatch(nearest).code, 0);
  EXPECT_EQ(dir.Read("out.avt"), "\x16\x01\x07" "ab\x16\x01\x01" "c\r\n") << "navy as blue";
  EXPECT_EQ(RunBatch(Request({dir.File("navy.ans")}, dir.File("out.ans"), "ans")).code, 0);
  EXPECT_NE(dir.Read("out.ans").find("\x1b[1;29;43;83t"), std::string::npos);
  EXPECT_TRUE(std::get<ConvertRequest>(ParseConvertArguments({"a", "-o", "x", "--nearest"}, "")).nearestColours);
}

// The record comes through where the output's format carries one, with its own date (today's for
// a record without one); iCE colours come through in the format's own way.
TEST(ConverterTest, TheRecordAndICEColoursComeThrough) {
  TempDir dir;
  SauceRecord record;
  record.title = "The Title";
  record.author = "Ann";
  record.date = "19960326";
  record.flags = SauceRecord::IceFlag;
  ScreenInfo info;
  info.sauce = record;
  info.iceColors = true;
  const Document drawing = DrawingOf({{1, 1, "bright", 0x9F}});
  dir.Write("in.ans", WriteScreen(*FormatNamed("ans"), drawing, DrawingExtent(drawing), SaveAction::None, info, "19960326").bytes);
  record.date.clear();
  info.sauce = record;
  dir.Write("undated.ans", WriteScreen(*FormatNamed("ans"), drawing, DrawingExtent(drawing), SaveAction::None, info, "").bytes);

  struct Case {
    const char* input;
    const char* to;
    bool record;
    const char* date;
  };
  for (const Case c : {Case{"in.ans", "avt", true, "19960326"}, Case{"in.ans", "asc", true, "19960326"},
                       Case{"undated.ans", "ans", true, Today}, Case{"in.ans", "pas", false, ""},
                       Case{"in.ans", "png", false, ""}, Case{"in.ans", "utf8", false, ""}}) {
    SCOPED_TRACE(std::string(c.input) + " to " + c.to);
    const std::string out = std::string("out.") + c.to;
    ASSERT_EQ(RunBatch(Request({dir.File(c.input)}, dir.File(out), c.to)).code, 0);
    const std::string bytes = dir.Read(out);
    const SauceSplit split = SplitSauce({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    ASSERT_EQ(split.record.has_value(), c.record);
    if (!c.record) continue;
    EXPECT_EQ(split.record->title, "The Title");
    EXPECT_EQ(split.record->author, "Ann");
    EXPECT_EQ(split.record->date, c.date);
    EXPECT_EQ(split.record->fileType, FormatNamed(c.to)->sauce.fileType);
    EXPECT_TRUE(split.record->flags & SauceRecord::IceFlag);
  }
  EXPECT_EQ(dir.Read("out.ans").substr(0, 6), "\x1b[?33h");  // ANSI says iCE colours itself
  const WriteResult picture = WritePng(drawing, DrawingExtent(drawing), SaveAction::None, WriteStyle{true});
  EXPECT_EQ(dir.Read("out.png"), picture.bytes);  // drawn with bright backgrounds
  EXPECT_NE(dir.Read("out.png"), WritePng(drawing, DrawingExtent(drawing), SaveAction::None, WriteStyle{false}).bytes);
  EXPECT_NE(dir.Read("out.utf8").find("\x1b[104;97mbright"), std::string::npos);
}

// --from reads every input in its format whatever the name says; without it the name decides.
TEST(ConverterTest, FromReadsEveryInputInItsFormat) {
  TempDir dir;
  dir.Write("pipe.txt", "|04red|07 grey");
  ConvertRequest request = Request({dir.File("pipe.txt")}, dir.File("named.ans"));
  EXPECT_EQ(RunBatch(request).code, 0);
  EXPECT_EQ(dir.Read("named.ans"), "|04red|07 grey\r\n");
  request.output = dir.File("forced.ans");
  request.from = ReadPipe;
  EXPECT_EQ(RunBatch(request).code, 0);
  EXPECT_EQ(dir.Read("forced.ans"), "\x1b[31mred \x1b[37mgrey\r\n");
}

// The UTF-8 text in the colours asked for.
TEST(ConverterTest, TheTextForTerminalsTakesTheColoursAsked) {
  TempDir dir;
  dir.Write("in.ans", "\x1b[1;32mgreen");
  for (const auto& [colors, want] : {std::pair{TextColors::Sixteen, "\x1b[40;92mgreen\x1b[0m\n"},
                                     std::pair{TextColors::TrueColor, "\x1b[48;2;0;0;0;38;2;85;255;85mgreen\x1b[0m\n"},
                                     std::pair{TextColors::None, "green\n"}}) {
    ConvertRequest request = Request({dir.File("in.ans")}, dir.File("out.txt"), "utf8");
    request.colors = colors;
    request.force = true;
    ASSERT_EQ(RunBatch(request).code, 0);
    EXPECT_EQ(Show(dir.Read("out.txt")), Show(want));
  }
}

// OUT's extension chooses the format in any case, plain text for any other; in a directory each
// output is named after its input with the format's extension, in the case of the input's.
TEST(ConverterTest, TheOutputsNamesAndFormats) {
  TempDir dir;
  dir.MakeDir("out");
  const std::pair<const char*, const char*> byExtension[] = {
      {"o.ans", "ans"}, {"o.AVT", "avt"}, {"o.Png", "png"}, {"o.pas", "pas"}, {"o.INC", "pas"},
      {"o.pcb", "pcboard"}, {"o.bbs", "wildcat"}, {"o.msg", "ctrla"}, {"o.txt", "asc"}, {"o", "asc"},
      {"o.ans.bak", "asc"},
  };
  for (const auto& [out, format] : byExtension) {
    SCOPED_TRACE(out);
    const auto plan = PlanConversion(Request({"in.ans"}, dir.File(out)));
    ASSERT_TRUE(std::holds_alternative<ConvertPlan>(plan));
    const ConvertPlan& p = std::get<ConvertPlan>(plan);
    ASSERT_EQ(p.jobs.size(), 1u);
    EXPECT_EQ(p.jobs[0].format->name, format);
    EXPECT_EQ(p.jobs[0].output, dir.File(out));
  }
  struct Named {
    const char* input;
    const char* to;
    const char* output;
  };
  const Named named[] = {
      {"foo.ans", "avt", "foo.avt"},  {"FOO.ANS", "avt", "FOO.AVT"},        {"art/Mixed.Ans", "avt", "Mixed.AVT"},
      {"NOEXT", "pas", "NOEXT.PAS"},  {"noext", "pas", "noext.pas"},        {"x.y.ans", "png", "x.y.png"},
      {"foo.ans", "utf8", "foo.utf8"}, {"FOO.ANS", "wwiv", "FOO.WWIV"},     {".hidden", "ans", ".hidden.ans"},
  };
  for (const Named& n : named) {
    SCOPED_TRACE(n.input);
    const auto plan = PlanConversion(Request({n.input, "other.ans"}, dir.File("out"), n.to));
    ASSERT_TRUE(std::holds_alternative<ConvertPlan>(plan));
    EXPECT_EQ(std::get<ConvertPlan>(plan).jobs[0].output, dir.File("out/") + n.output);
  }
  // One input into a directory is named the same way.
  const auto one = PlanConversion(Request({"a/one.ans"}, dir.File("out") + "/", "avt"));
  ASSERT_TRUE(std::holds_alternative<ConvertPlan>(one));
  EXPECT_EQ(std::get<ConvertPlan>(one).jobs[0].output, dir.File("out/one.avt"));
}

// The width a PNG's header gives.
std::uint32_t PngWidth(const std::string& png) {
  if (png.size() < 24) return 0;
  std::uint32_t width = 0;
  for (std::size_t i = 16; i < 20; ++i) width = width << 8 | static_cast<std::uint8_t>(png[i]);
  return width;
}

// A file whose record gives 160 columns converts at that width: a picture 1,280 pixels wide, and
// every row whole in plain text and ANSI.
TEST(ConverterTest, A160ColumnFileConvertsAtItsWidth) {
  TempDir dir;
  std::string full;
  for (int x = 0; x < 160; ++x) full += static_cast<char>('a' + x % 26);
  const Document drawing = DrawingOf({{1, 1, full, 0x1F}, {81, 2, "past eighty", 0x0E}, {160, 3, "z", 0x07}}, 23, 160);
  const std::string input = WriteScreen(*FormatNamed("ans"), drawing, DrawingExtent(drawing), SaveAction::None, {},
                                        "20261231").bytes;
  dir.Write("wide.ans", input);
  ASSERT_EQ(RunBatch(Request({dir.File("wide.ans")}, dir.File("wide.png"))).code, 0);
  EXPECT_EQ(PngWidth(dir.Read("wide.png")), 1280u);

  ASSERT_EQ(RunBatch(Request({dir.File("wide.ans")}, dir.File("wide.asc"))).code, 0);
  const std::string text = dir.Read("wide.asc");
  EXPECT_EQ(text.substr(0, text.find('\x1a')), full + std::string(80, ' ') + "past eighty\r\n" + std::string(159, ' ') + "z");
  ASSERT_EQ(RunBatch(Request({dir.File("wide.ans")}, dir.File("again.ans"))).code, 0);
  EXPECT_EQ(Show(dir.Read("again.ans")), Show(input));  // the record's date kept, every byte the same
}

// What cannot be planned is a usage error: several inputs and OUT no directory; a directory and
// no format for it.
TEST(ConverterTest, APlanThatCannotBeMadeIsAUsageError) {
  TempDir dir;
  dir.MakeDir("out");
  dir.Write("file.ans", "x");
  struct Case {
    ConvertRequest request;
    std::string message;
  };
  const Case cases[] = {
      {Request({"a.ans", "b.ans"}, dir.File("file.ans"), "avt"), "-o " + dir.File("file.ans") + ": several inputs need an existing directory"},
      {Request({"a.ans", "b.ans"}, dir.File("new"), "avt"), "-o " + dir.File("new") + ": several inputs need an existing directory"},
      {Request({"a.ans"}, dir.File("out")), "-o " + dir.File("out") + " is a directory: --to FORMAT says what to write into it"},
  };
  for (const Case& c : cases) {
    const auto plan = PlanConversion(c.request);
    ASSERT_TRUE(std::holds_alternative<ConvertUsageError>(plan)) << c.message;
    EXPECT_EQ(std::get<ConvertUsageError>(plan).message, c.message);
  }
  EXPECT_FALSE(dir.Exists("new"));
}

}  // namespace

namespace {

// A file of cells that is not whole fails with its name and what is wrong, and writes nothing;
// a good one beside it converts, in its own format and to ANSI.
TEST(ConverterTest, AFileOfCellsThatIsNotWholeFailsAndWritesNothing) {
  TempDir dir;
  dir.MakeDir("out");
  std::string xb = "XBIN\x1a";
  xb += std::string("\x50\x00\x19\x00\x10\x00", 6);  // 80 x 25, plain: 4,000 bytes of cells
  dir.Write("cut.xb", xb + std::string(100, '\x07'));
  dir.Write("bogus.tnd", "\x18TUNDRA99abc");
  dir.Write("good.bin", std::string(160 * 2 * 25, '\x1e'));
  for (const char* to : {"ans", "xb"}) {
    SCOPED_TRACE(to);
    const BatchResult r = RunBatch(Request({dir.File("cut.xb"), dir.File("bogus.tnd"), dir.File("good.bin")}, dir.File("out"), to));
    EXPECT_EQ(r.code, 1);
    ASSERT_EQ(r.failures.size(), 2u);
    EXPECT_EQ(r.failures[0].first, dir.File("cut.xb"));
    EXPECT_EQ(r.failures[0].second, "not a valid xb file: its header gives 2000 cells, the file holds 50");
    EXPECT_EQ(r.failures[1].second, "not a valid tnd file: no TundraDraw id");
    EXPECT_NE(access(dir.File("out/cut." + std::string(to)).c_str(), F_OK), 0);
    EXPECT_NE(access(dir.File("out/bogus." + std::string(to)).c_str(), F_OK), 0);
    EXPECT_EQ(access(dir.File("out/good." + std::string(to)).c_str(), F_OK), 0);
  }
}

}  // namespace
