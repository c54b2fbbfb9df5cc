// Writing a screen file's bytes: creating, replacing, the failures and the bells that report
// them to the editor's user.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <string>
#include <vector>

#include "platform/base/text.h"
#include "platform/dos/dos_files.h"
#include "platform/pc/console.h"
#include "platform/pc/headless_console.h"
#include "screenfile/file_output.h"
#include "screenfile/writer_fixture.h"
#include "screenfile/writers.h"
#include "support/temp_dir.h"

namespace {

constexpr SaveAction None = SaveAction::None, Clear = SaveAction::ClearScreen;
const Rect Row1{1, 1, 80, 1};
const Rect Rows12{1, 1, 80, 2};

class FileOutputTest : public ::testing::Test {
 protected:
  void SetUp() override { SetConsole(&console); }
  void TearDown() override { SetConsole(nullptr); }
  // The program's name (upper-cased path, as the editor has it) of a file in the test directory.
  std::string ProgramName(const std::string& name) const { return UpperCase(dir.path()) + "/" + name; }
  // Saves the bytes under the name as the save command does; the bells it rang.
  int BellsSaving(const std::string& name, const std::string& bytes) {
    const int before = console.bells();
    SaveFileBytes(name, bytes);
    return console.bells() - before;
  }

  HeadlessConsole console;
  TempDir dir;
};

TEST_F(FileOutputTest, AFileThatCannotBeCreatedRingsThreeTimes) {
  dir.Write("regular", "keep");
  const Document drawing = DrawingOf({{1, 1, "abc", 0x1F}});
  for (const char* name : {"NODIR/OUT.ANS", "REGULAR/OUT.ANS", "OUT?.ANS"}) {
    for (ScreenWriter w : {WriteAnsi, WriteAvatar, WritePlainText, WritePascalSource}) {
      SCOPED_TRACE(name);
      EXPECT_EQ(BellsSaving(ProgramName(name), w(drawing, Rows12, Clear)), 3)
          << "two for the create, one for the close";
    }
  }
  EXPECT_EQ(dir.Listing(), "regular");
  EXPECT_EQ(dir.Read("regular"), "keep");
}

TEST_F(FileOutputTest, AnExistingFileIsReplacedWhole) {
  dir.Write("OLD.ANS", std::string(5000, 'o'));
  EXPECT_EQ(BellsSaving(ProgramName("old.ans"), WriteAnsi(DrawingOf({{1, 1, "new", 0x07}}), Row1, None)), 0);
  EXPECT_EQ(dir.Read("OLD.ANS"), "new\r\n");
  EXPECT_EQ(dir.Listing(), "OLD.ANS");
}

TEST_F(FileOutputTest, AFullDiskRingsOnceWhateverTheLengthOfTheOutput) {
  // Outputs of every length from 4 to about 400 bytes: whether the failed write comes while
  // writing or at the close, it is reported by one bell.
  for (int rows = 1; rows <= 5; ++rows) {
    for (int width = 1; width <= 78; width += 7) {
      std::vector<Put> puts;
      for (int y = 1; y <= rows; ++y) puts.push_back({1, y, std::string(static_cast<std::size_t>(width), 'x'), 0x03});
      SCOPED_TRACE(std::to_string(rows) + " rows of " + std::to_string(width));
      EXPECT_EQ(BellsSaving("/DEV/FULL", WritePlainText(DrawingOf(puts), Rect{1, 1, 80, rows}, None)), 1);
    }
  }
}

TEST_F(FileOutputTest, AWriteFailureBeforeASuccessfulCloseStillRings) {
  // 80 + 48 bytes (a full row needs no line end): the output ends exactly where the file's
  // buffer is written out, so the failing write happens while writing and the close has nothing
  // left to write.
  const std::vector<Put> puts = {{1, 1, std::string(80, 'x'), 0x03}, {1, 2, std::string(46, 'y'), 0x03}};
  const std::string bytes = WritePlainText(DrawingOf(puts), Rows12, None);
  ASSERT_EQ(bytes.size(), 128u);
  EXPECT_EQ(BellsSaving("/DEV/FULL", bytes), 1);
}

TEST_F(FileOutputTest, AFileSizeLimitMidwayRingsOnceAndKeepsWhatFitted) {
  struct sigaction ignore {}, before {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &before);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit limit = old;
  limit.rlim_cur = 300;
  setrlimit(RLIMIT_FSIZE, &limit);
  std::vector<Put> puts;
  for (int y = 1; y <= 10; ++y) puts.push_back({1, y, std::string(60, static_cast<char>('a' + y)), 0x03});
  const std::string bytes = WritePlainText(DrawingOf(puts), Rect{1, 1, 80, 10}, None);
  int bells = BellsSaving(ProgramName("BIG.ASC"), bytes);
  setrlimit(RLIMIT_FSIZE, &old);
  sigaction(SIGXFSZ, &before, nullptr);
  EXPECT_EQ(bells, 1);
  EXPECT_EQ(dir.Read("BIG.ASC"), bytes.substr(0, 300)) << "the bytes before the failure, in order";
}

TEST_F(FileOutputTest, WritingWithoutTheBellSaysWhatFailed) {
  dir.Write("regular", "keep");
  struct Case {
    std::string name;
    FileWriteResult::Step failed;
    int error;
  };
  const Case cases[] = {
      {ProgramName("NEW.ANS"), FileWriteResult::Step::None, DosError::None},
      {ProgramName("NODIR/OUT.ANS"), FileWriteResult::Step::Create, DosError::PathNotFound},
      {ProgramName("REGULAR/OUT.ANS"), FileWriteResult::Step::Create, DosError::PathNotFound},
      {"/DEV/FULL", FileWriteResult::Step::Write, DosError::DiskWriteError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FileWriteResult result = WriteFileBytes(c.name, "abc\r\n");
    EXPECT_EQ(result.failed, c.failed);
    EXPECT_EQ(result.error, c.error);
    EXPECT_EQ(result.Ok(), c.failed == FileWriteResult::Step::None);
  }
  EXPECT_EQ(console.bells(), 0);
  EXPECT_EQ(dir.Read("NEW.ANS"), "abc\r\n");
}

}  // namespace
