// The file helpers: wildcard, existence and device tests, the open and read that retry while
// another program holds a lock, and the line reader.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/pc/arena.h"
#include "platform/base/text.h"
#include "platform/dos/file_helpers.h"
#include "support/other_process.h"
#include "support/temp_dir.h"

namespace {

// Runs the DOS-style file helpers against real files, links, pipes, locks and terminals made in a
// temporary directory. Files are created under their names on disk, then looked up through a path
// whose directory part is upper-cased here and whose last part is kept as given, so the tests also
// rely on a lookup that ignores case in directories. Failures of opens and reads are checked
// twice, by the returned value and by the code in the shared LastIoError, which a later failure
// replaces. The line reader tests take their readers from an arena that the fixture sets up before
// a test and releases after it.
std::string Dos(const TempDir& dir, std::string_view name) { return UpperCase(dir.path()) + "/" + std::string(name); }

TEST(IsWildcardTest, AnyQuestionMarkOrStar) {
  const std::pair<const char*, bool> cases[] = {
      {"*.A??", true}, {"PIC?.ANS", true}, {"PIC.ANS", false}, {"", false}, {"/BBS*/PIC.ANS", true}};
  for (auto [name, wild] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(IsWildcard(name), wild);
  }
}

TEST(FileExistsTest, FilesAndPatternsButNeverDirectories) {
  TempDir dir;
  dir.Write("pic.ans", "x");
  dir.MakeDir("only.dir");
  dir.MakeDir("sub.ans");
  const std::pair<std::string, bool> cases[] = {
      {Dos(dir, "pic.ans"), true},
      {Dos(dir, "PIC.ANS"), true},        // found whatever the case
      {Dos(dir, "*.A??"), true},          // a pattern: true when a file matches
      {Dos(dir, "PIC?.ANS"), true},
      {Dos(dir, "*.DIR"), false},         // only a directory matches
      {Dos(dir, "ONLY.DIR"), false},      // a directory
      {Dos(dir, "SUB.ANS"), false},
      {Dos(dir, "NONE.ANS"), false},
      {Dos(dir, "NODIR/PIC.ANS"), false},
      {"", false},
  };
  for (const auto& [name, exists] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(FileExists(name), exists);
  }
}

TEST(FileExistsTest, ALinkCountsBeforeWritingEvenWhenItPointsNowhere) {
  TempDir dir;
  dir.Write("pic.ans", "x");
  dir.MakeDir("only.dir");
  // A relative target is resolved from the directory that holds the link, so "pic.ans" reaches the
  // file written above and "nowhere/new.ans" reaches nothing.
  ASSERT_EQ(symlink("pic.ans", dir.File("link.ans").c_str()), 0);
  ASSERT_EQ(symlink("nowhere/new.ans", dir.File("dangling.ans").c_str()), 0);
  ASSERT_EQ(symlink("only.dir", dir.File("dirlink.ans").c_str()), 0);
  struct Case {
    std::string name;
    // The two answers differ for a link that does not lead to a file. D*.ANS fits both
    // dangling.ans and dirlink.ans, yet neither answer is true for it.
    bool file, fileOrLink;
  };
  const Case cases[] = {
      {Dos(dir, "PIC.ANS"), true, true},
      {Dos(dir, "LINK.ANS"), true, true},
      {Dos(dir, "DANGLING.ANS"), false, true},  // loads nothing, but a save must ask first
      {Dos(dir, "DIRLINK.ANS"), false, true},
      {Dos(dir, "ONLY.DIR"), false, false},
      {Dos(dir, "NONE.ANS"), false, false},
      {Dos(dir, "D*.ANS"), false, false},  // a pattern matches files only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FileExists(c.name), c.file);
    EXPECT_EQ(FileOrLinkExists(c.name), c.fileOrLink);
  }
}

// IsDevice("CON") in a child process whose controlling terminal is a fresh pseudo-terminal
// (withTerminal) or that has none; the child's answer.
bool ConIsDeviceInChild(bool withTerminal) {
  // The work is done in a child because setsid and a new controlling terminal would change the
  // test process itself. The child reports by exit status: 0 for a device, 1 for none, 3 when the
  // pseudo-terminal could not be set up.
  pid_t pid = fork();
  if (pid == 0) {
    // A new session has no controlling terminal, which gives the case without one. It also makes
    // the child the session leader, and only a leader can acquire a terminal by opening it.
    setsid();
    if (withTerminal) {
      // O_NOCTTY keeps the master side from becoming the controlling terminal; the slave side
      // opened below without that flag is the one that does. Both stay open until the child exits.
      int master = posix_openpt(O_RDWR | O_NOCTTY);
      if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) _exit(3);
      if (open(ptsname(master), O_RDWR) < 0) _exit(3);  // becomes the controlling terminal
    }
    // _exit leaves without running the exit handlers or flushing the output buffers copied from
    // the test process, which would otherwise print their text twice.
    _exit(IsDevice("CON") ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 3) << "no pseudo-terminal for the child";
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(IsDeviceTest, CharacterDevicesOnly) {
  TempDir dir;
  dir.Write("plain.txt", "x");
  mkfifo(dir.File("pipe").c_str(), 0644);
  const std::pair<std::string, bool> cases[] = {
      {"NUL", true},
      {"nul", true},
      {"/DEV/NULL", true},
      {Dos(dir, "PLAIN.TXT"), false},
      {Dos(dir, "PIPE"), false},  // and the open does not wait for a writer
      {Dos(dir, "MISSING"), false},
      {UpperCase(dir.path()), false},
  };
  for (const auto& [name, device] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(IsDevice(name), device);
  }
}

TEST(IsDeviceTest, ConIsTheTerminal) {
  EXPECT_TRUE(ConIsDeviceInChild(true));
  EXPECT_FALSE(ConIsDeviceInChild(false)) << "without a terminal, CON does not open";
}

TEST(RetryTest, OpenMeetingAnotherProgramsLockIsTried150TimesAtOnce) {
  TempDir dir;
  dir.Write("locked.ans", "x");
  LockHolder other(dir.File("locked.ans"), LOCK_EX);
  ASSERT_TRUE(other.holding());
  DosFile file;
  ASSERT_TRUE(Assign(file, Dos(dir, "LOCKED.ANS")));
  int attempts = 0;
  // The callable makes one complete attempt and returns its code, so the count includes the first
  // try: 150 calls in all, not one try and 150 more.
  int code = RetryWhileLocked([&] {
    ++attempts;
    // Reset takes its access and sharing mode from the global FileMode, so it is set before the
    // open.
    FileMode = FileModeRead | ShareDenyNone;
    file.Reset(1);
    return file.IoResult();
  });
  EXPECT_EQ(code, DosError::AccessDenied);
  EXPECT_EQ(attempts, RetryCount);
  EXPECT_EQ(RetryCount, 150);

  EXPECT_FALSE(OpenWithRetry(file, 1));
  EXPECT_EQ(LastIoError, DosError::AccessDenied);
  EXPECT_EQ(FileMode, 64) << "read access, deny none, left in force";
}

TEST(RetryTest, OtherErrorsAreNotRetried) {
  int attempts = 0;
  EXPECT_EQ(RetryWhileLocked([&] {
              ++attempts;
              return DosError::FileNotFound;
            }),
            DosError::FileNotFound);
  EXPECT_EQ(attempts, 1);
  attempts = 0;
  // Attempts 1 and 2 return AccessDenied and are repeated; attempt 3 returns 0, which ends the
  // loop and becomes the result.
  EXPECT_EQ(RetryWhileLocked([&] { return ++attempts < 3 ? DosError::AccessDenied : 0; }), 0);
  EXPECT_EQ(attempts, 3) << "a lock released in between lets the next attempt through";
}

TEST(RetryTest, OpenAndReadOnceTheLockIsGone) {
  TempDir dir;
  dir.Write("data.bin", "0123456789");
  DosFile file;
  ASSERT_TRUE(Assign(file, Dos(dir, "DATA.BIN")));
  {
    // The lock lasts as long as this object, so the end of the block is what lets the next open
    // succeed. The same DosFile is used again without a new Assign: a failed open keeps its name.
    LockHolder other(dir.File("data.bin"), LOCK_EX);
    ASSERT_TRUE(other.holding());
    EXPECT_FALSE(OpenWithRetry(file, 1));
  }
  ASSERT_TRUE(OpenWithRetry(file, 1));
  EXPECT_EQ(LastIoError, 0);
  char buf[16];
  std::size_t got = 0;
  // The buffer has room for 16 bytes and the file holds 10. A short read is a success, and got
  // tells how many bytes are valid.
  EXPECT_TRUE(ReadBlockWithRetry(file, buf, sizeof buf, got));
  EXPECT_EQ(std::string(buf, got), "0123456789");

  DosFile missing;
  Assign(missing, Dos(dir, "NONE.BIN"));
  EXPECT_FALSE(OpenWithRetry(missing, 1));
  EXPECT_EQ(LastIoError, DosError::FileNotFound);
  // The failed open left the file closed, so the read fails with a code of its own, which replaces
  // FileNotFound in LastIoError.
  EXPECT_FALSE(ReadBlockWithRetry(missing, buf, sizeof buf, got));
  EXPECT_EQ(LastIoError, DosError::FileNotOpen);
}

class LineReaderTest : public ::testing::Test {
 protected:
  void SetUp() override { ArenaInit(64 * 1024); }
  void TearDown() override { ArenaRelease(); }

  // The lines of a file holding the bytes, each with HasLine after it, until HasLine is false.
  std::vector<std::pair<std::string, bool>> Lines(const std::string& bytes) {
    dir.Write("lines.txt", bytes);
    LineReaderPtr reader = NewLineReader();
    EXPECT_TRUE(reader);
    std::vector<std::pair<std::string, bool>> out;
    // The empty list returned here can't equal an expected one, since those begin with the "open"
    // entry.
    if (!reader || !OpenLineReader(*reader, Dos(dir, "LINES.TXT"))) return out;
    out.emplace_back("open", HasLine(*reader));
    // The read comes before the test of HasLine, so even an empty file gives one entry, an empty
    // line with false. The bound ends the loop if HasLine were to stay true.
    for (int guard = 0; guard < 10000; ++guard) {
      std::string line = ReadLine(*reader);
      out.emplace_back(line, HasLine(*reader));
      if (!HasLine(*reader)) break;
    }
    EXPECT_TRUE(CloseLineReader(*reader));
    return out;
  }
  TempDir dir;
};

TEST_F(LineReaderTest, LinesEndAtCrOrALoneLfAndSkipCtrlZ) {
  using LineList = std::vector<std::pair<std::string, bool>>;
  struct Case {
    const char* what;
    std::string bytes;
    LineList lines;
  };
  // HasLine is still true after the last line with text, even when no line end follows it, as for
  // "C"; one more read gives the empty line and turns it false. The explicit lengths keep the 0
  // byte, where a plain C string would end, and the split literal keeps the B from being read as
  // part of the hex escape.
  const Case cases[] = {
      {"CR LF and an empty line", "AB\r\n\r\nC", {{"open", true}, {"AB", true}, {"", true}, {"C", true}, {"", false}}},
      {"empty file", "", {{"open", false}, {"", false}}},
      {"LF alone ends a line, as a file written on Linux", "A\nB\n", {{"open", true}, {"A", true}, {"B", true}, {"", false}}},
      {"^Z between CR and LF keeps them one line end", "A\r\x1A\nB\r\n", {{"open", true}, {"A", true}, {"B", true}, {"", false}}},
      {"the LF of CR LF across two reads is skipped", "A\r\nB\r\n\n", {{"open", true}, {"A", true}, {"B", true}, {"", true}, {"", false}}},
      {"^Z is skipped", "A\x1A" "B\r\n", {{"open", true}, {"AB", true}, {"", false}}},
      {"0 inside the data is kept", std::string("A\0B\r\n", 5), {{"open", true}, {std::string("A\0B", 3), true}, {"", false}}},
      {"a line of 300 comes in two", std::string(300, 'x') + "\r\n",
       {{"open", true}, {std::string(255, 'x'), true}, {std::string(45, 'x'), true}, {"", false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Lines(c.bytes), c.lines);
  }
}

TEST_F(LineReaderTest, LinesRunAcrossBufferRefills) {
  std::string bytes;
  std::vector<std::pair<std::string, bool>> want{{"open", true}};
  // The lines take 8, 9 or 10 bytes with their CR LF, 80 + 810 + 6000 = 6890 bytes in all, so the
  // ends of the buffer fall at differing places in a line.
  for (int i = 0; i < 700; ++i) {
    std::string line = "line " + std::to_string(i);
    bytes += line + "\r\n";
    want.emplace_back(line, true);
  }
  want.emplace_back("", false);
  ASSERT_GT(bytes.size(), 3 * LineReaderBufferSize);
  EXPECT_EQ(Lines(bytes), want);
}

TEST_F(LineReaderTest, OpenFailsForAMissingFile) {
  LineReaderPtr reader = NewLineReader();
  ASSERT_TRUE(reader);
  EXPECT_FALSE(OpenLineReader(*reader, Dos(dir, "NONE.TXT")));
  EXPECT_EQ(LastIoError, DosError::FileNotFound);
}

TEST_F(LineReaderTest, OnlyAnOrdinaryFileIsRead) {
  // Each of these would keep a read waiting: a pipe with a writer that writes nothing, a
  // terminal that nobody types on (directly and through a link). The open refuses them at once.
  ASSERT_EQ(mkfifo(dir.File("pipe").c_str(), 0600), 0);
  // Opening a pipe for both reading and writing does not wait on Linux, where opening it for
  // writing alone would wait for a reader.
  int writer = open(dir.File("pipe").c_str(), O_RDWR | O_CLOEXEC);  // keeps the pipe open for writing
  ASSERT_GE(writer, 0);
  int master = -1, slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  char slaveName[64];
  ASSERT_EQ(ptsname_r(master, slaveName, sizeof slaveName), 0);
  ASSERT_EQ(symlink(slaveName, dir.File("tty-link").c_str()), 0);
  for (const std::string& name : {Dos(dir, "PIPE"), Dos(dir, "TTY-LINK"), std::string(slaveName)}) {
    SCOPED_TRACE(name);
    LineReaderPtr reader = NewLineReader();
    ASSERT_TRUE(reader);
    EXPECT_FALSE(OpenLineReader(*reader, name));
    EXPECT_EQ(LastIoError, DosError::AccessDenied);
    // A refused file must not stay open in the reader.
    EXPECT_FALSE(reader->file.IsOpen());
  }
  close(writer);
  close(slave);
  close(master);
}

TEST_F(LineReaderTest, NoReaderWithoutRoomForItsBuffer) {
  // This replaces the fixture's arena with one exactly as large as the buffer, so once the record
  // has taken its part, the buffer no longer fits.
  ArenaInit(LineReaderBufferSize);
  std::size_t before = MemAvail();
  EXPECT_FALSE(NewLineReader());
  EXPECT_EQ(MemAvail(), before) << "the record is given back when the buffer does not fit";
}

}  // namespace
