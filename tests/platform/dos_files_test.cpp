// The DOS file services on Linux: names found like on a FAT drive, wildcards, directory search,
// error codes, the file object and its locks.
#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dos/dos_files.h"
#include "platform/dos/dos_names.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/dos_search.h"
#include "platform/base/text.h"
#include "support/other_process.h"
#include "support/temp_dir.h"

namespace {

// The program's spelling of a name inside the temporary directory: the directory's own path
// upper-cased, as FExpand gives it, followed by the name as written.
std::string Dos(const TempDir& dir, std::string_view name) { return UpperCase(dir.path()) + "/" + std::string(name); }

// Opens the name for reading and gives its bytes, or "error N".
std::string ReadThrough(const std::string& name) {
  DosFile file;
  file.Assign(name);
  FileMode = FileModeRead | ShareDenyNone;
  if (int error = file.Reset(1)) return "error " + std::to_string(error);
  std::string bytes(4096, '\0');
  std::size_t got = 0;
  file.BlockRead(bytes.data(), bytes.size(), got);
  file.Close();
  return bytes.substr(0, got);
}

// Creates the name and writes the bytes into it; the error of the create or of the close.
int CreateThrough(const std::string& name, std::string_view bytes) {
  DosFile file;
  file.Assign(name);
  if (int error = file.Rewrite(1)) return error;
  file.Write(bytes);
  return file.Close();
}

class DosNamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.MakeDir("art");
    dir.MakeDir("art/sub");
    dir.Write("art/pic.ans", "lower");
    dir.Write("art/Pic.Ans", "mixed");
    dir.Write("art/sub/deep.txt", "deep");
    dir.Write("art/only.txt", "only");
  }
  TempDir dir;
};

TEST_F(DosNamesTest, OpenFindsEveryComponentWhateverItsCase) {
  struct Case {
    const char* name;
    const char* want;
  };
  const Case cases[] = {
      {"art/pic.ans", "lower"},          // the exact spelling wins
      {"art/Pic.Ans", "mixed"},          // the exact spelling wins
      {"ART/PIC.ANS", "mixed"},          // two differ only in case: the first in host order
      {"ART/SUB/DEEP.TXT", "deep"},      // every directory component
      {"Art/Only.Txt", "only"},
      {"ART/../ART/ONLY.TXT", "only"},   // dot-dot
      {"ART//./ONLY.TXT", "only"},       // repeated separators and dot
      {"ART/NONE.TXT", "error 2"},       // file not found
      {"NOPE/ONLY.TXT", "error 3"},      // path not found
      {"ART/ONLY.TXT/X", "error 3"},     // a path through a regular file
      {"ART/PIC?.ANS", "error 3"},       // wildcards never name a file
      {"ART/SUB", "error 5"},            // a directory is never a file
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadThrough(Dos(dir, c.name)), c.want);
  }
}

// Names keep the case they are typed in: a new file is made as typed; an existing one is found
// whatever the case typed, the exact spelling winning over a twin that differs only in case.
TEST_F(DosNamesTest, NewNamesAreMadeAsTypedAndExistingOnesFoundWhateverTheirCase) {
  const std::string top = dir.path() + "/";
  struct Case {
    std::string typed, host;  // below the test directory
  };
  const Case cases[] = {
      {"art/New.Ans", "art/New.Ans"},    // not there: as typed
      {"ART/new.ans", "art/new.ans"},    // the directory found, the new file as typed
      {"ART/ONLY.TXT", "art/only.txt"},  // one entry matches: that one
      {"art/pic.ans", "art/pic.ans"},    // twins: the exact spelling
      {"art/Pic.Ans", "art/Pic.Ans"},
      {"ART/PIC.ANS", "art/Pic.Ans"},    // twins, neither exact: the first in host order
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    std::string host;
    ASSERT_EQ(ResolveName(top + c.typed, NameUse::Create, host), 0);
    EXPECT_EQ(host, top + c.host);
  }
}

TEST_F(DosNamesTest, RelativeNamesResolveFromTheCurrentDirectory) {
  InDirectory inArt(dir.File("art"));
  EXPECT_EQ(ReadThrough("SUB/DEEP.TXT"), "deep");
  EXPECT_EQ(ReadThrough("ONLY.TXT"), "only");
  EXPECT_EQ(ReadThrough("../ART/ONLY.TXT"), "only");
}

TEST_F(DosNamesTest, CreateReusesAnEntryDifferingInCaseElseSpellsAsGiven) {
  EXPECT_EQ(CreateThrough(Dos(dir, "ART/ONLY.TXT"), "new"), 0);
  EXPECT_EQ(dir.Read("art/only.txt"), "new");
  EXPECT_EQ(CreateThrough(Dos(dir, "ART/Fresh.Txt"), "fresh"), 0);
  EXPECT_EQ(dir.Read("art/Fresh.Txt"), "fresh");
  EXPECT_EQ(dir.Listing("art"), "Fresh.Txt Pic.Ans only.txt pic.ans sub");
}

TEST_F(DosNamesTest, CreateFailuresLeaveTheDiskAlone) {
  dir.Write("locked.txt", "keep");
  chmod(dir.File("locked.txt").c_str(), 0444);
  struct Case {
    const char* name;
    int error;
  };
  const Case cases[] = {
      {"NODIR/NEW.TXT", 3},         // a missing directory
      {"ART/ONLY.TXT/NEW.TXT", 3},  // a path through a regular file
      {"ART/NEW?.TXT", 3},          // a wildcard
      {"ART/SUB", 5},               // a directory
      {"LOCKED.TXT", 5},            // read-only: no write permission bits, even for root
  };
  std::string before = dir.Listing() + "|" + dir.Listing("art");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CreateThrough(Dos(dir, c.name), "x"), c.error);
  }
  EXPECT_EQ(dir.Listing() + "|" + dir.Listing("art"), before);
  EXPECT_EQ(dir.Read("locked.txt"), "keep");
}

TEST_F(DosNamesTest, ProgramNamesAreCp437AndHostNamesUtf8) {
  // CP437 0x82 is é, 0x90 É: the file is created as UTF-8 and found again in either case.
  EXPECT_EQ(CreateThrough(Dos(dir, "CAF\x82.TXT"), "coffee"), 0);
  EXPECT_TRUE(dir.Exists("CAF\xC3\xA9.TXT"));
  EXPECT_EQ(ReadThrough(Dos(dir, "caf\x90.txt")), "coffee");
  // A host name without a CP437 spelling cannot be named from the program, so searches skip it.
  dir.Write("\xE6\x97\xA5.txt", "sun");
  SearchRec rec;
  std::vector<std::string> names;
  for (int e = FindFirst(Dos(dir, "*.TXT"), DosAttr::AnyFile, rec); e == 0; e = FindNext(rec)) names.push_back(rec.name);
  EXPECT_EQ(names, std::vector<std::string>{"CAF\x82.TXT"});
}

TEST(DosWildcardTest, MatchesOnTheNameSplitAtItsLastDot) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  };
  const Case cases[] = {
      {"*.A??", "PIC.ANS", true},
      {"*.A??", "pic.ans", true},       // case is ignored
      {"*.A??", "PIC.A", true},         // ? matches nothing at the end
      {"*.A??", "PIC.ANSI", false},     // but not more than one character
      {"*.A??", "PIC.BAS", false},
      {"*.A??", "PIC", false},          // no extension
      {"PIC?.ANS", "PIC1.ANS", true},
      {"PIC?.ANS", "PIC.ANS", true},
      {"PIC?.ANS", "PIC12.ANS", false},
      {"PIC?.ANS", "PIX1.ANS", false},
      {"?.TXT", "AB.TXT", false},
      {"*.*", "README", true},          // every name, names without a dot too
      {"*.*", "a.b.c", true},
      {"*.*", ".profile", true},
      {"*", "README", true},            // no dot in the pattern: names without an extension only
      {"*", "a.txt", false},
      {"*.", "README", true},
      {"A*B.TXT", "AZZZ.TXT", true},    // a star fills the rest of its half; what follows is ignored
      {"*.TXT", "archive.tar.txt", true},
      {"*.TAR", "archive.tar.txt", false},
      {"ARCHIVE.TAR.*", "archive.tar.txt", true},
      {"*.A*", "X.ANS", true},
      {"*.A*", "X.BAT", false},
      {"PIC.ANS", "pic.ans", true},     // no wildcard: equality without case
      {"PIC.ANS", "pic.ansx", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " vs " + c.name);
    EXPECT_EQ(MatchesWildcard(c.pattern, c.name), c.match);
  }
}

TEST(DosPathTest, FSplitKeepsTheDotWithTheExtension) {
  struct Case {
    const char* name;
    const char* dir;
    const char* base;
    const char* ext;
  };
  const Case cases[] = {
      {"/BBS/WELCOME.ANS", "/BBS/", "WELCOME", ".ANS"},
      {"/BBS.DIR/WELCOME", "/BBS.DIR/", "WELCOME", ""},
      {"WELCOME.", "", "WELCOME", "."},
      {"/BBS/*.A*", "/BBS/", "*", ".A*"},
      {"A.B.C", "", "A.B", ".C"},
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PathParts p = FSplit(c.name);
    EXPECT_EQ(p.dir, c.dir);
    EXPECT_EQ(p.base, c.base);
    EXPECT_EQ(p.ext, c.ext);
  }
}

class DosSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Write("b.ans", "bb");
    dir.Write("A.ANS", "a");
    dir.Write("c.txt", "");
    dir.Write("ro.ans", "");
    chmod(dir.File("ro.ans").c_str(), 0444);
    dir.MakeDir("d.ans");
    mkfifo(dir.File("pipe.ans").c_str(), 0644);
  }
  // name:attr of every entry the search finds.
  std::string Found(std::string_view pattern, std::uint8_t mask) {
    SearchRec rec;
    std::string out;
    int e = FindFirst(Dos(dir, pattern), mask, rec);
    for (; e == 0; e = FindNext(rec)) out += rec.name + ":" + std::to_string(rec.attr) + " ";
    return out + "end " + std::to_string(e);
  }
  TempDir dir;
};

TEST_F(DosSearchTest, FindsFilesInNameOrderAndDirectoriesOnlyWhenAsked) {
  const std::uint8_t files = DosAttr::ReadOnly | DosAttr::Hidden | DosAttr::Archive;
  EXPECT_EQ(Found("*.ANS", files), "A.ANS:32 b.ans:32 ro.ans:33 end 18");
  EXPECT_EQ(Found("*.ANS", files | DosAttr::Directory), "A.ANS:32 b.ans:32 d.ans:16 ro.ans:33 end 18");
  EXPECT_EQ(Found("*.*", DosAttr::Directory), ".:16 ..:16 A.ANS:32 b.ans:32 c.txt:32 d.ans:16 ro.ans:33 end 18");
  EXPECT_EQ(Found("B.ANS", files), "b.ans:32 end 18");
  EXPECT_EQ(Found("D.ANS", files), "end 18");
  EXPECT_EQ(Found("*.BAS", files), "end 18");
  EXPECT_EQ(Found("NODIR/*.*", files), "end 3");
  EXPECT_EQ(Found("B.ANS/*.*", files), "end 3");
}

TEST_F(DosSearchTest, SearchReportsSizeAndDevices) {
  SearchRec rec;
  ASSERT_EQ(FindFirst(Dos(dir, "B.ANS"), DosAttr::AnyFile, rec), 0);
  EXPECT_EQ(rec.size, 2);
  ASSERT_EQ(FindFirst("/DEV/NULL", DosAttr::Archive, rec), 0);
  EXPECT_EQ(rec.attr & DosAttr::Device, DosAttr::Device);
  ASSERT_EQ(FindFirst(Dos(dir, "nul"), DosAttr::Archive, rec), 0);
  EXPECT_EQ(rec.name, "NUL");
}

TEST(DosErrorTest, ErrnoBecomesTheDosCode) {
  struct Case {
    int err;
    int dos;
  };
  const Case cases[] = {{0, 0},       {ENOENT, 2},  {ENOTDIR, 3}, {ENAMETOOLONG, 3}, {EMFILE, 4},
                        {ENFILE, 4},  {EACCES, 5},  {EPERM, 5},   {EROFS, 5},        {EISDIR, 5},
                        {EWOULDBLOCK, 5}, {EBADF, 6}, {ENOMEM, 8}, {ENOSPC, 101},    {EXDEV, 31}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    EXPECT_EQ(DosErrorFromErrno(c.err), c.dos);
  }
}

TEST(DosFileTest, OperationsOnAFileThatIsNotReady) {
  DosFile file;
  EXPECT_EQ(file.Reset(1), DosError::FileNotAssigned);
  EXPECT_EQ(file.IoResult(), DosError::FileNotAssigned);
  EXPECT_EQ(file.IoResult(), 0) << "IoResult clears the error";
  EXPECT_EQ(file.Write("x"), DosError::FileNotOpen);
  file.IoResult();
  EXPECT_EQ(file.Close(), DosError::FileNotOpen);
}

TEST(DosFileTest, TextIsBufferedSoAFullDiskFailsAtTheFlush) {
  DosFile file;
  file.Assign("/dev/full");
  ASSERT_EQ(file.Rewrite(1), 0);
  EXPECT_EQ(file.Write("abc"), 0) << "still in the buffer";
  EXPECT_EQ(file.Close(), DosError::DiskWriteError);

  ASSERT_EQ(file.Rewrite(1), 0);
  EXPECT_EQ(file.Write(std::string(200, 'x')), DosError::DiskWriteError);
  EXPECT_EQ(file.Write("y"), DosError::DiskWriteError) << "a pending error stops further writes";
  EXPECT_EQ(file.IoResult(), DosError::DiskWriteError);
  EXPECT_EQ(file.IoResult(), 0);
  file.Close();
}

TEST(DosFileTest, WritesReachTheFileInOrderAcrossBufferAndBlocks) {
  TempDir dir;
  DosFile file;
  file.Assign(Dos(dir, "OUT.BIN"));
  ASSERT_EQ(file.Rewrite(1), 0);
  std::string text(300, 't');
  file.Write(text);
  std::size_t written = 0;
  EXPECT_EQ(file.BlockWrite("BLOCK", 5, written), 0);
  EXPECT_EQ(written, 5u);
  file.Write("end");
  EXPECT_EQ(file.FilePos(), 308);
  EXPECT_EQ(file.Close(), 0);
  EXPECT_EQ(dir.Read("OUT.BIN"), text + "BLOCKend");
}

TEST(DosFileTest, RewriteEmptiesAnExistingFile) {
  TempDir dir;
  dir.Write("old.txt", "a much longer old content");
  EXPECT_EQ(CreateThrough(Dos(dir, "OLD.TXT"), "new"), 0);
  EXPECT_EQ(dir.Read("old.txt"), "new");
}

TEST(DosFileTest, ReadCountsWholeRecords) {
  TempDir dir;
  dir.Write("r.bin", std::string(300, 'r'));
  DosFile file;
  file.Assign(Dos(dir, "R.BIN"));
  FileMode = FileModeRead | ShareDenyNone;
  ASSERT_EQ(file.Reset(128), 0);
  char buf[512];
  std::size_t got = 0;
  EXPECT_EQ(file.BlockRead(buf, 4, got), 0);
  EXPECT_EQ(got, 2u) << "300 bytes hold two whole records of 128";
  EXPECT_EQ(file.BlockRead(buf, 4, got), 0);
  EXPECT_EQ(got, 0u);
  file.Close();
}

TEST(DosFileTest, CharacterDevicesAreDevices) {
  TempDir dir;
  dir.Write("plain.txt", "x");
  struct Case {
    std::string name;
    bool device;
  };
  const Case cases[] = {{"NUL", true}, {"/DEV/NULL", true}, {Dos(dir, "nul"), true}, {Dos(dir, "PLAIN.TXT"), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DosFile file;
    file.Assign(c.name);
    FileMode = FileModeRead | ShareDenyNone;
    ASSERT_EQ(file.Reset(128), 0);
    EXPECT_EQ(file.IsCharDevice(), c.device);
  }
}

class DosSharingTest : public ::testing::Test {
 protected:
  void SetUp() override { dir.Write("shared.ans", "contents"); }
  std::string Host() const { return dir.File("shared.ans"); }
  std::string Name() const { return Dos(dir, "SHARED.ANS"); }
  int OpenWith(std::uint8_t mode) {
    FileMode = mode;
    file.Assign(Name());
    int error = file.Reset(1);
    file.IoResult();
    return error;
  }
  TempDir dir;
  DosFile file;
};

TEST_F(DosSharingTest, AnotherProgramsExclusiveLockDeniesEveryOpen) {
  LockHolder other(Host(), LOCK_EX);
  ASSERT_TRUE(other.holding());
  EXPECT_EQ(OpenWith(FileModeRead | ShareDenyNone), DosError::AccessDenied);
  EXPECT_EQ(OpenWith(FileModeRead | ShareCompatible), DosError::AccessDenied);
  EXPECT_EQ(CreateThrough(Name(), "replaced"), DosError::AccessDenied);
  EXPECT_EQ(dir.Read("shared.ans"), "contents") << "a denied create truncates nothing";
}

TEST_F(DosSharingTest, SharedLocksLetReadersInAndKeepDenyAllOut) {
  LockHolder other(Host(), LOCK_SH);
  ASSERT_TRUE(other.holding());
  EXPECT_EQ(OpenWith(FileModeRead | ShareDenyNone), 0);
  EXPECT_EQ(OpenWith(FileModeRead | ShareDenyAll), DosError::AccessDenied);
}

TEST_F(DosSharingTest, DenyAllHoldsAnExclusiveLockWhileOpen) {
  ASSERT_EQ(OpenWith(FileModeReadWrite | ShareDenyAll), 0);
  EXPECT_FALSE(OtherProcessCanLock(Host(), LOCK_SH));
  file.Close();
  EXPECT_TRUE(OtherProcessCanLock(Host(), LOCK_EX));
  ASSERT_EQ(OpenWith(FileModeRead | ShareDenyNone), 0);
  EXPECT_TRUE(OtherProcessCanLock(Host(), LOCK_SH));
  EXPECT_FALSE(OtherProcessCanLock(Host(), LOCK_EX));
}

}  // namespace
