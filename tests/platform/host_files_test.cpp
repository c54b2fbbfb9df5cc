// Files by their names, for the load and the command line: reading only an ordinary file within a
// bound (never waiting on a pipe or a device, never cutting a file short, a DOS name resolved as
// the program names files), and replacing one by a
// temporary file that is renamed into place, or put only where the name is free.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/base/text.h"
#include "platform/dos/dos_files.h"
#include "platform/host/host_files.h"
#include "platform/host/replace_file.h"
#include "support/other_process.h"
#include "support/temp_dir.h"

namespace {

using Failure = HostFileRead::Failure;

std::string AsText(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(HostFilesTest, OnlyAnOrdinaryFileWithinTheBoundIsRead) {
  TempDir dir;
  dir.Write("good.ans", "hello");
  dir.Write("ten.ans", std::string(10, 'x'));
  dir.Write("eleven.ans", std::string(11, 'x'));
  dir.MakeDir("folder");
  ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);  // no writer: opening it would wait
  ASSERT_EQ(symlink(dir.File("fifo").c_str(), dir.File("link-to-fifo").c_str()), 0);
  ASSERT_EQ(symlink(dir.File("nowhere").c_str(), dir.File("dangling").c_str()), 0);
  {
    // A gigabyte that takes no room: refused by its size, not read.
    const int fd = open(dir.File("huge.ans").c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, off_t{1} << 30), 0);
    close(fd);
  }
  struct Case {
    std::string path;
    Failure failed;
    std::string bytes;
  };
  const Case cases[] = {
      {dir.File("good.ans"), Failure::None, "hello"},
      {dir.File("ten.ans"), Failure::None, std::string(10, 'x')},  // exactly the bound
      {dir.File("eleven.ans"), Failure::TooLarge, ""},
      {dir.File("huge.ans"), Failure::TooLarge, ""},
      {dir.File("missing.ans"), Failure::NotFound, ""},
      {"", Failure::NotFound, ""},
      {dir.File("good.ans/inside"), Failure::NotFound, ""},
      {dir.File("dangling"), Failure::NotFound, ""},
      {dir.File("folder"), Failure::IsDirectory, ""},
      {dir.File("fifo"), Failure::NotRegular, ""},
      {dir.File("link-to-fifo"), Failure::NotRegular, ""},
      {"/dev/null", Failure::NotRegular, ""},
      {"/dev/zero", Failure::NotRegular, ""},  // a device without end
      // An ordinary file by its kind whose reading fails.
      {"/proc/self/mem", Failure::ReadFailed, ""},
      // An ordinary file that says it is empty and then gives more than the bound.
      {"/proc/self/maps", Failure::TooLarge, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const HostFileRead read = ReadNamedFile(c.path, NameSpelling::Host, 10);
    EXPECT_EQ(static_cast<int>(read.failed), static_cast<int>(c.failed));
    EXPECT_EQ(AsText(read.bytes), c.bytes);
  }
  EXPECT_FALSE(ReadNamedFile("/proc/self/mem", NameSpelling::Host, 10).detail.empty());
  if (geteuid() != 0) {  // root reads any file
    chmod(dir.File("good.ans").c_str(), 0);
    const HostFileRead read = ReadNamedFile(dir.File("good.ans"), NameSpelling::Host, 10);
    EXPECT_EQ(read.failed, Failure::CannotOpen);
    EXPECT_EQ(read.detail, "Permission denied");
  }
}

// A DOS name finds its file whatever the letter case, and stands for the DOS devices; a host path
// is taken exactly as spelled.
TEST(HostFilesTest, ADosNameIsResolvedAsTheProgramNamesFiles) {
  TempDir dir;
  dir.Write("Pic.ans", "hello");
  dir.MakeDir("art");
  struct Case {
    std::string name;
    NameSpelling spelling;
    Failure failed;
  };
  const Case cases[] = {
      {UpperCase(dir.path()) + "/PIC.ANS", NameSpelling::Dos, Failure::None},
      {UpperCase(dir.path()) + "/ART", NameSpelling::Dos, Failure::IsDirectory},
      {UpperCase(dir.path()) + "/NONE/PIC.ANS", NameSpelling::Dos, Failure::NotFound},
      {UpperCase(dir.path()) + "/P*.ANS", NameSpelling::Dos, Failure::NotFound},
      {"NUL", NameSpelling::Dos, Failure::NotRegular},
      {"", NameSpelling::Dos, Failure::NotFound},
      {dir.path() + "/PIC.ANS", NameSpelling::Host, Failure::NotFound},
      {dir.path() + "/Pic.ans", NameSpelling::Host, Failure::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HostFileRead read = ReadNamedFile(c.name, c.spelling, 100);
    EXPECT_EQ(static_cast<int>(read.failed), static_cast<int>(c.failed));
    EXPECT_EQ(AsText(read.bytes), c.failed == Failure::None ? "hello" : "");
  }
}

// A file another program holds locked against readers is refused as locked, after a few tries;
// one it only reads (a shared lock) is read.
TEST(HostFilesTest, ALockAgainstReadersIsReported) {
  TempDir dir;
  dir.Write("pic.ans", "hello");
  {
    LockHolder holder(dir.File("pic.ans"), LOCK_EX);
    ASSERT_TRUE(holder.holding());
    const HostFileRead read = ReadNamedFile(dir.File("pic.ans"), NameSpelling::Host, 100);
    EXPECT_EQ(read.failed, Failure::Locked);
    EXPECT_TRUE(read.bytes.empty());
  }
  LockHolder reader(dir.File("pic.ans"), LOCK_SH);
  ASSERT_TRUE(reader.holding());
  EXPECT_EQ(AsText(ReadNamedFile(dir.File("pic.ans"), NameSpelling::Host, 100).bytes), "hello");
}

TEST(HostFilesTest, WhatANameIs) {
  TempDir dir;
  dir.Write("file", "x");
  dir.MakeDir("folder");
  ASSERT_EQ(symlink(dir.File("nowhere").c_str(), dir.File("dangling").c_str()), 0);
  ASSERT_EQ(symlink(dir.File("folder").c_str(), dir.File("to-folder").c_str()), 0);
  EXPECT_TRUE(HostEntryExists(dir.File("file")));
  EXPECT_TRUE(HostEntryExists(dir.File("dangling")));
  EXPECT_FALSE(HostEntryExists(dir.File("missing")));
  EXPECT_TRUE(IsHostDirectory(dir.File("folder")));
  EXPECT_TRUE(IsHostDirectory(dir.File("to-folder")));
  EXPECT_FALSE(IsHostDirectory(dir.File("file")));
  EXPECT_FALSE(IsHostDirectory(dir.File("dangling")));
}

// With Keep, a name that is taken stays as it was, whatever took it; a free one gets the bytes.
// With Replace, an existing file gets them. Either way no temporary file is left behind.
TEST(HostFilesTest, KeepPutsTheFileOnlyWhereTheNameIsFree) {
  TempDir dir;
  dir.MakeDir("out");
  dir.Write("out/old.ans", "old");
  ASSERT_EQ(symlink("nowhere", dir.File("out/dangling").c_str()), 0);
  struct Case {
    const char* name;
    ExistingFile existing;
    int error;
    const char* after;  // what the name holds afterwards ("" for nothing)
  };
  const Case cases[] = {
      {"out/new.ans", ExistingFile::Keep, 0, "new"},
      {"out/old.ans", ExistingFile::Keep, DosError::FileExists, "old"},
      {"out/dangling", ExistingFile::Keep, DosError::FileExists, ""},
      {"out/old.ans", ExistingFile::Replace, 0, "new"},
      {"missing/new.ans", ExistingFile::Keep, DosError::PathNotFound, ""},
      {"out", ExistingFile::Replace, DosError::AccessDenied, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.existing == ExistingFile::Keep ? " keep" : " replace"));
    const ReplaceResult r = ReplaceHostFileContent(dir.File(c.name), "new", c.existing);
    EXPECT_EQ(r.error, c.error);
    EXPECT_EQ(r.Ok(), c.error == 0);
    EXPECT_EQ(dir.Read(c.name), c.after);
  }
  EXPECT_EQ(dir.Listing("out"), "dangling new.ans old.ans");
  EXPECT_FALSE(HostEntryExists(dir.File("out/nowhere")));
}

}  // namespace
