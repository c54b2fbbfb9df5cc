// The swap file: private, never through a link, not inherited, locked, and gone afterwards.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/dos/dos_files.h"
#include "platform/dos/swap_file.h"
#include "support/other_process.h"
#include "support/temp_dir.h"

namespace {

// Relative, so the swap file lands in the current directory; the tests reach the same file through
// dir.File(Name) because the fixture has entered that directory.
constexpr const char* Name = "Velmor.$$$";

class SwapFileTest : public ::testing::Test {
 protected:
  TempDir dir;
  // Declared after dir because its initialiser uses dir.path(); members are destroyed in reverse,
  // so this one goes before the directory it refers to.
  InDirectory inside{dir.path()};

  std::unique_ptr<SwapFile> Create(int& error) { return SwapFile::Create(Name, error); }
  static mode_t ModeOf(const std::string& path) {
    struct stat st {};
    // lstat reports a link itself and not its target. If the call fails, st stays zero and the
    // mode cannot pass for 0600.
    lstat(path.c_str(), &st);
    return st.st_mode & 07777;
  }
  // The flags of the descriptor this process holds on the file, or -1 when it holds none.
  static int DescriptorFlags(const std::string& path) {
    // Each entry is a link to what the descriptor has open, so path must be the full, resolved
    // name for the comparison to match.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
      std::error_code ec;
      if (std::filesystem::read_symlink(entry.path(), ec) == path)
        return fcntl(std::stoi(entry.path().filename().string()), F_GETFD);
    }
    return -1;
  }
};

TEST_F(SwapFileTest, IsOwnerOnlyCloseOnExecLockedAndDeletedAfterwards) {
  // Applied to a plain open with mode 0600, this mask would leave 0400, so the 0600 expected below
  // has to be set regardless of it.
  mode_t oldMask = umask(0277);  // the mode does not depend on the umask
  // A value other than 0 shows that success writes the error too.
  int error = -1;
  auto file = Create(error);
  umask(oldMask);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(error, 0);
  std::string path = dir.File(Name);
  EXPECT_EQ(file->HostPath(), Name);
  EXPECT_EQ(ModeOf(path), 0600u);
  int flags = DescriptorFlags(path);
  ASSERT_NE(flags, -1);
  EXPECT_TRUE(flags & FD_CLOEXEC);
  // A shared lock held here would still let another process take LOCK_SH; only an exclusive one
  // refuses both kinds.
  EXPECT_FALSE(OtherProcessCanLock(path, LOCK_SH));
  EXPECT_FALSE(OtherProcessCanLock(path, LOCK_EX));
  file.reset();
  EXPECT_FALSE(dir.Exists(Name));
}

TEST_F(SwapFileTest, WritesReadBackFromTheStartAndCommits) {
  int error = 0;
  auto file = Create(error);
  ASSERT_NE(file, nullptr);
  // More than 65535 bytes, so a count cut to 16 bits would show. The pattern repeats only every
  // 256 bytes, which exposes most shifted blocks.
  std::string bytes(70000, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  EXPECT_EQ(file->Write(bytes.data(), bytes.size()), bytes.size());
  EXPECT_TRUE(file->Commit());
  ASSERT_TRUE(file->Rewind());
  std::string back(bytes.size() + 10, 'x');
  EXPECT_EQ(file->Read(back.data(), back.size()), bytes.size());  // short at the end of the file
  back.resize(bytes.size());
  EXPECT_EQ(back, bytes);
}

TEST_F(SwapFileTest, ASymbolicLinkAtTheNameIsRefusedAndItsTargetUntouched) {
  dir.Write("target.txt", "precious");
  struct Case {
    const char* name;
    const char* target;
  } cases[] = {
      {"link to an existing file", "target.txt"},
      {"dangling link", "nowhere.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the link left by the previous case, as create_symlink throws when the name exists; on
    // the first pass there is nothing to remove.
    std::filesystem::remove(dir.File(Name));
    std::filesystem::create_symlink(c.target, dir.File(Name));
    int error = 0;
    EXPECT_EQ(Create(error), nullptr);
    EXPECT_EQ(error, DosError::AccessDenied);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File(Name)));
    EXPECT_EQ(dir.Read("target.txt"), "precious");
    // Opening through the dangling link with creation allowed would have made this file.
    EXPECT_FALSE(dir.Exists("nowhere.txt"));
  }
}

TEST_F(SwapFileTest, AnEarlierPlainFileIsReplacedNeverWrittenThrough) {
  // A read-only leftover, and a hard link to another file: both names get a fresh file.
  dir.Write(Name, "left over");
  chmod(dir.File(Name).c_str(), 0444);
  int error = 0;
  auto file = Create(error);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(std::filesystem::file_size(dir.File(Name)), 0u);
  EXPECT_EQ(ModeOf(dir.File(Name)), 0600u);
  file.reset();

  dir.Write("other.txt", "keep me");
  // Both names now share one inode, so truncating or writing the existing file in place would
  // change other.txt as well.
  std::filesystem::create_hard_link(dir.File("other.txt"), dir.File(Name));
  file = Create(error);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->Write("image", 5), 5u);
  file.reset();
  EXPECT_EQ(dir.Read("other.txt"), "keep me");
  EXPECT_FALSE(dir.Exists(Name));
}

TEST_F(SwapFileTest, ANameHeldByAnotherProgramOrADirectoryIsRefused) {
  dir.Write(Name, "another editor's image");
  {
    LockHolder other(dir.File(Name), LOCK_EX);
    ASSERT_TRUE(other.holding());
    int error = 0;
    EXPECT_EQ(Create(error), nullptr);
    EXPECT_EQ(error, DosError::AccessDenied);
    EXPECT_EQ(dir.Read(Name), "another editor's image");
  }
  std::filesystem::remove(dir.File(Name));
  dir.MakeDir(Name);
  int error = 0;
  EXPECT_EQ(Create(error), nullptr);
  EXPECT_NE(error, 0);
  EXPECT_TRUE(std::filesystem::is_directory(dir.File(Name)));
}

TEST_F(SwapFileTest, GivingBackLeavesAFileThatTookTheNameMeanwhile) {
  int error = 0;
  auto file = Create(error);
  ASSERT_NE(file, nullptr);
  // The open descriptor keeps the unlinked inode alive, so the file written next under this name
  // is a different one, and reset() must not delete it by name alone.
  std::filesystem::remove(dir.File(Name));
  dir.Write(Name, "someone else's");
  file.reset();
  EXPECT_EQ(dir.Read(Name), "someone else's");
}

}  // namespace
