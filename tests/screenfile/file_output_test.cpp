// Writing a screen file's bytes: creating, replacing, the failures and the bells that report
// them to the editor's user.
#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/process_signals.h"
#include "platform/base/text.h"
#include "platform/dos/dos_files.h"
#include "platform/pc/console.h"
#include "platform/pc/headless_console.h"
#include "screenfile/file_output.h"
#include "screenfile/writer_fixture.h"
#include "screenfile/writers.h"
#include "support/child_tools.h"
#include "support/other_process.h"
#include "support/small_filesystem.h"
#include "support/temp_dir.h"

namespace {

constexpr SaveAction None = SaveAction::None, Clear = SaveAction::ClearScreen;
const Rect Row1{1, 1, 80, 1};
const Rect Rows12{1, 1, 80, 2};

// Writes a host file whole.
void WriteHostFile(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// The names in a host directory, sorted, with a blank between them.
std::string Listing(const std::string& path) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(path)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : " ") + n;
  return out;
}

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
      EXPECT_EQ(BellsSaving(ProgramName(name), w(drawing, Rows12, Clear, {}).bytes), 3)
          << "two for the create, one for the close";
    }
  }
  EXPECT_EQ(dir.Listing(), "regular");
  EXPECT_EQ(dir.Read("regular"), "keep");
}

TEST_F(FileOutputTest, AnExistingFileIsReplacedWhole) {
  dir.Write("OLD.ANS", std::string(5000, 'o'));
  EXPECT_EQ(BellsSaving(ProgramName("old.ans"), WriteAnsi(DrawingOf({{1, 1, "new", 0x07}}), Row1, None).bytes), 0);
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
      EXPECT_EQ(BellsSaving("/DEV/FULL", WritePlainText(DrawingOf(puts), Rect{1, 1, 80, rows}, None).bytes), 1);
    }
  }
}

TEST_F(FileOutputTest, AWriteFailureBeforeASuccessfulCloseStillRings) {
  // 80 + 48 bytes (a full row needs no line end): the output ends exactly where the file's
  // buffer is written out, so the failing write happens while writing and the close has nothing
  // left to write.
  const std::vector<Put> puts = {{1, 1, std::string(80, 'x'), 0x03}, {1, 2, std::string(46, 'y'), 0x03}};
  const std::string bytes = WritePlainText(DrawingOf(puts), Rows12, None).bytes;
  ASSERT_EQ(bytes.size(), 128u);
  EXPECT_EQ(BellsSaving("/DEV/FULL", bytes), 1);
}

// The limit on file sizes for a scope, with SIGXFSZ ignored as the program ignores it.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &signalBefore_);
    getrlimit(RLIMIT_FSIZE, &before_);
    rlimit limit = before_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &before_);
    sigaction(SIGXFSZ, &signalBefore_, nullptr);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit before_{};
  struct sigaction signalBefore_ {};
};

// Ten rows of 60 letters as plain text: about 620 bytes.
std::string TenRows() {
  std::vector<Put> puts;
  for (int y = 1; y <= 10; ++y) puts.push_back({1, y, std::string(60, static_cast<char>('a' + y)), 0x03});
  return WritePlainText(DrawingOf(puts), Rect{1, 1, 80, 10}, None).bytes;
}

// The old file the faults below must leave alone: 220 bytes.
const std::string OldContent = [] {
  std::string s;
  for (int i = 0; s.size() < 220; ++i) s += "old row " + std::to_string(i) + "\r\n";
  return s.substr(0, 220);
}();

TEST_F(FileOutputTest, AWriteThatFailsLeavesTheOldFileByteForByteAndNoNewFile) {
  // Past the limit on file sizes, and on a file system that is full. Each over a file that
  // exists and over a new name; one bell each, and the directory holds what it held.
  struct Case {
    const char* fault;
    bool oldFileThere;
  };
  const std::string bytes = TenRows();
  for (Case c : {Case{"file size limit", true}, Case{"file size limit", false}, Case{"full file system", true},
                 Case{"full file system", false}}) {
    SCOPED_TRACE(std::string(c.fault) + (c.oldFileThere ? ", over a file" : ", a new file"));
    TempDir here;
    here.MakeDir("small");
    std::string top = here.File("small");
    std::unique_ptr<SmallFilesystem> small;
    if (std::string(c.fault) == "full file system") {
      small = std::make_unique<SmallFilesystem>(top, 64 * 1024);
      if (!small->ok()) GTEST_SKIP() << "no file system of its own can be made here: " << small->why();
      top = small->path();
    }
    const std::string target = top + "/SCREEN.ASC";
    if (c.oldFileThere) WriteHostFile(target, OldContent);
    if (small) small->Fill("filler");
    const std::string listing = Listing(top);
    int bells = 0;
    {
      std::unique_ptr<FileSizeLimit> limit;
      if (!small) limit = std::make_unique<FileSizeLimit>(300);
      bells = BellsSaving(target, bytes);
    }
    EXPECT_EQ(bells, 1);
    EXPECT_EQ(Listing(top), listing) << "no temporary file and no cut new file";
    if (c.oldFileThere) {
      EXPECT_EQ(ReadHostFile(target), OldContent);
    }
  }
}

TEST_F(FileOutputTest, ASignalThatEndsTheProgramMidwayTakesTheTemporaryFileAway) {
  // A child that dies of SIGXFSZ in the middle of the write, through a handler that does what
  // the terminal's does: the ending hooks, then the end.
  static std::string target;
  target = dir.File("SCREEN.ASC");
  dir.Write("SCREEN.ASC", OldContent);
  const int code = RunInChildProcess([]() -> int {
    struct sigaction ending {};
    ending.sa_handler = [](int sig) {
      RunEndingHooks(sig);
      _exit(40);
    };
    sigaction(SIGXFSZ, &ending, nullptr);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 300;
    setrlimit(RLIMIT_FSIZE, &limit);
    WriteFileBytes(target, TenRows());
    return 41;
  });
  EXPECT_EQ(code, 40) << "ended by the signal midway";
  EXPECT_EQ(dir.Listing(), "SCREEN.ASC");
  EXPECT_EQ(dir.Read("SCREEN.ASC"), OldContent);
}

TEST_F(FileOutputTest, AReplacedFileKeepsItsPermissionsAndANewOneGetsTheUmasks) {
  struct Case {
    bool oldFileThere;
    mode_t oldMode, umask, want;
  };
  const Case cases[] = {
      {true, 0640, 022, 0640}, {true, 0604, 077, 0604}, {true, 0755, 022, 0755},
      {false, 0, 022, 0644},   {false, 0, 077, 0600},   {false, 0, 002, 0664},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.oldMode) + " umask " + std::to_string(c.umask));
    TempDir here;
    const std::string target = here.File("PIC.ANS");
    if (c.oldFileThere) {
      here.Write("PIC.ANS", OldContent);
      chmod(target.c_str(), c.oldMode);
    }
    const mode_t before = umask(c.umask);
    const FileWriteResult result = WriteFileBytes(target, "new\r\n");
    umask(before);
    EXPECT_TRUE(result.Ok());
    struct stat st {};
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.want);
    EXPECT_EQ(here.Read("PIC.ANS"), "new\r\n");
    EXPECT_EQ(here.Listing(), "PIC.ANS");
  }
}

TEST_F(FileOutputTest, ALinkIsWrittenThroughAndStaysALink) {
  dir.MakeDir("art");
  dir.Write("art/real.ans", OldContent);
  ASSERT_EQ(symlink("art/real.ans", dir.File("LINK.ANS").c_str()), 0);
  ASSERT_EQ(symlink("LINK.ANS", dir.File("CHAIN.ANS").c_str()), 0);
  ASSERT_EQ(symlink("art/new.ans", dir.File("DANGLING.ANS").c_str()), 0);
  for (const char* name : {"link.ans", "chain.ans"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(BellsSaving(ProgramName(name), std::string("through ") + name), 0);
    EXPECT_EQ(dir.Read("art/real.ans"), std::string("through ") + name);
  }
  EXPECT_EQ(BellsSaving(ProgramName("dangling.ans"), "made"), 0);
  EXPECT_EQ(dir.Read("art/new.ans"), "made") << "the file the dangling link names";
  struct stat st {};
  for (const char* link : {"LINK.ANS", "CHAIN.ANS", "DANGLING.ANS"}) {
    ASSERT_EQ(lstat(dir.File(link).c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << link << " is still a link";
  }
  EXPECT_EQ(dir.Listing("art"), "new.ans real.ans");
}

TEST_F(FileOutputTest, FilesThatMayNotBeReplacedAreLeftAloneWithThreeBells) {
  // Another program's lock, a read-only file, a directory, a pipe, a link that loops: nothing is
  // replaced, nothing is left behind.
  dir.Write("LOCKED.ANS", OldContent);
  dir.Write("READONLY.ANS", OldContent);
  chmod(dir.File("READONLY.ANS").c_str(), 0444);
  dir.MakeDir("DIR.ANS");
  ASSERT_EQ(mkfifo(dir.File("PIPE.ANS").c_str(), 0600), 0);
  ASSERT_EQ(symlink("LOOP.ANS", dir.File("LOOP.ANS").c_str()), 0);
  const std::string listing = dir.Listing();
  LockHolder other(dir.File("LOCKED.ANS"), LOCK_EX);
  ASSERT_TRUE(other.holding());
  for (const char* name : {"locked.ans", "readonly.ans", "dir.ans", "pipe.ans", "loop.ans"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(BellsSaving(ProgramName(name), "new\r\n"), 3);
  }
  EXPECT_EQ(dir.Read("LOCKED.ANS"), OldContent);
  EXPECT_EQ(dir.Read("READONLY.ANS"), OldContent);
  EXPECT_EQ(dir.Listing(), listing);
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
