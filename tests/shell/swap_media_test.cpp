// Choosing and claiming the swap medium: the drive kinds, the floppy and free-space rules, and
// the claims that must fail.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/pc/arena.h"
#include "platform/dos/drive_facts.h"
#include "platform/pc/memory_managers.h"
#include "shell/memory_doubles.h"
#include "shell/swap_fixture.h"
#include "shell/swap_media.h"

namespace {

// The drive a test pretends the swap file's directory is on, and the directory last asked about.
DriveFacts pretended;
// Kept outside the fixture because the query is installed as a plain function, which cannot reach
// a test's members.
std::string askedFor;
DriveFacts PretendedDrive(std::string_view directory) {
  askedFor = std::string(directory);
  return pretended;
}

// Starts from a valid drive with 1 GB free, so that a case states only the facts it is about and
// does not fail for lack of room.
DriveFacts Facts(void (*set)(DriveFacts&)) {
  DriveFacts f;
  f.valid = true;
  f.freeBytes = 1u << 30;
  set(f);
  return f;
}

// The globals outlive a test, so SetUp resets them to a roomy fixed disk. They take effect only
// after Pretend(); without it the real directory is examined. "none" cannot be mistaken for the
// empty directory of a bare file name.
class SwapMediaTest : public SwapFixture {
 protected:
  void SetUp() override {
    SwapFixture::SetUp();
    pretended = Facts([](DriveFacts& f) { f.fixedDisk = true; });
    askedFor = "none";
  }
  const std::uint8_t* Top() const { return ArenaBase() + ArenaHeapTop(); }
  static std::size_t ImageSize() { return ArenaHeapTop(); }
  void Pretend() { SetDriveQuery(PretendedDrive); }
};

TEST_F(SwapMediaTest, DriveKindsFollowTheFileSystemBehindTheDirectory) {
  Pretend();
  struct Case {
    const char* what;
    DriveFacts facts;
    std::uint8_t want;
  } cases[] = {
      {"no such directory", DriveFacts{}, Drive::NoDrive},
      {"network", Facts([](DriveFacts& f) { f.network = true; }), Drive::Network},
      {"CD-ROM", Facts([](DriveFacts& f) { f.cdrom = true; }), Drive::CdRom},
      {"RAM disk", Facts([](DriveFacts& f) { f.ramDisk = true; }), Drive::RamDisk},
      {"fixed disk", Facts([](DriveFacts& f) { f.fixedDisk = true; }), Drive::FixedDisk},
      {"FAT fixed disk", Facts([](DriveFacts& f) { f.fixedDisk = f.fat = true; f.highestCluster = 65000; }),
       Drive::FixedDisk},
      {"360 KB FAT", Facts([](DriveFacts& f) { f.fixedDisk = f.fat = true; f.highestCluster = 355; }), Drive::Floppy360},
      {"720 KB FAT", Facts([](DriveFacts& f) { f.fixedDisk = f.fat = true; f.highestCluster = 714; }), Drive::Floppy720},
      {"1423 clusters", Facts([](DriveFacts& f) { f.fixedDisk = f.fat = true; f.highestCluster = 1423; }),
       Drive::Floppy720},
      {"1.2 MB FAT", Facts([](DriveFacts& f) { f.fixedDisk = f.fat = true; f.highestCluster = 2372; }),
       Drive::Floppy1200},
      {"1.44 MB FAT", Facts([](DriveFacts& f) { f.fixedDisk = f.fat = true; f.highestCluster = 2848; }),
       Drive::Floppy1440},
      {"floppy device of another size", Facts([](DriveFacts& f) { f.floppy = f.fixedDisk = true; }),
       Drive::FloppyOther},
      {"anything else", Facts([](DriveFacts&) {}), Drive::Other},
  };
  // The floppy sizes are told by the highest cluster of a FAT system, even with the fixed disk
  // flag set: 2848 gives a 1.44 MB floppy, 65000 stays a fixed disk. Without FAT, the floppy flag
  // wins over the fixed disk flag.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pretended = c.facts;
    EXPECT_EQ(DriveKind("dir/"), c.want);
    // This relies on the order of the drive constants: the floppy kinds come first, with
    // FloppyOther as the last of them.
    EXPECT_EQ(IsFloppyDrive("dir/"), c.want <= Drive::FloppyOther);
  }
}

TEST_F(SwapMediaTest, RealDirectoriesAreClassified) {
  EXPECT_EQ(DriveKind("/nonexistent-velmor-dir/"), Drive::NoDrive);
  EXPECT_EQ(DriveKind("/proc/"), Drive::Other);
  // Skipping marks the whole test as skipped, but the two expectations above have been checked by
  // then.
  if (!std::filesystem::is_directory("/dev/shm")) GTEST_SKIP() << "no /dev/shm";
  EXPECT_EQ(DriveKind("/dev/shm/"), Drive::RamDisk);
}

TEST_F(SwapMediaTest, TheSwapFileGoesOnAFloppyOnlyWhenTheSettingAllows) {
  Pretend();
  pretended = Facts([](DriveFacts& f) { f.fat = f.fixedDisk = true; f.highestCluster = 2848; });
  // With the setting at its default the claim is refused before a file is created.
  EXPECT_FALSE(ClaimSwapStore(Top(), "Velmor.$$$"));
  EXPECT_FALSE(dir.Exists("Velmor.$$$"));
  SwapConfig.swapOnFloppy = true;
  ASSERT_TRUE(ClaimSwapStore(Top(), "Velmor.$$$"));
  EXPECT_TRUE(SwapEngine.fileInUse);
  EXPECT_TRUE(dir.Exists("Velmor.$$$"));
  // A swap to a file shows its messages, unlike one to memory.
  EXPECT_TRUE(SwapMessages);
  ReleaseSwapStore();
  EXPECT_FALSE(dir.Exists("Velmor.$$$"));
}

TEST_F(SwapMediaTest, TheDriveMustHaveMoreRoomThanTheImage) {
  Pretend();
  struct Case {
    std::int64_t extra;
    bool claimed;
  } cases[] = {{-1, false}, {0, false}, {1, true}};
  // Room equal to the image is not enough. For an image of 53000 bytes, 52999 and 53000 free bytes
  // are refused and 53001 are accepted.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extra);
    // Added as signed numbers because one of the differences is negative.
    pretended.freeBytes = static_cast<std::uint64_t>(static_cast<std::int64_t>(ImageSize()) + c.extra);
    EXPECT_EQ(ClaimSwapStore(Top(), "Velmor.$$$"), c.claimed);
    // Needed after the successful case, as a held medium blocks later claims; after the refused
    // ones there is nothing to give back.
    ReleaseSwapStore();
  }
}

TEST_F(SwapMediaTest, TheDirectoryOfTheNameIsTheDriveAsked) {
  Pretend();
  dir.MakeDir("sub");
  ASSERT_TRUE(ClaimSwapStore(Top(), "sub/Velmor.$$$"));
  // The query gets the directory with its closing slash, cut from the name as given and not made
  // absolute.
  EXPECT_EQ(askedFor, "sub/");
  EXPECT_TRUE(dir.Exists("sub/Velmor.$$$"));
  ReleaseSwapStore();
  ASSERT_TRUE(ClaimSwapStore(Top(), "Velmor.$$$"));
  EXPECT_EQ(askedFor, "") << "a bare name is in the current directory";
  ReleaseSwapStore();
}

TEST_F(SwapMediaTest, ClaimsThatFail) {
  EXPECT_FALSE(ClaimSwapStore(Top(), "")) << "an empty name";
  // The first argument is the end of the image, so passing the base describes an image of no
  // bytes.
  EXPECT_FALSE(ClaimSwapStore(ArenaBase(), "Velmor.$$$")) << "an empty image";
  EXPECT_FALSE(ClaimSwapStore(Top(), "no-such-dir/Velmor.$$$")) << "a missing directory";
  ASSERT_TRUE(ClaimSwapStore(Top(), "Velmor.$$$"));
  // The second claim fails although its name is free, and the first one keeps its file until the
  // release.
  EXPECT_FALSE(ClaimSwapStore(Top(), "Other.$$$")) << "a medium is claimed already";
  EXPECT_FALSE(dir.Exists("Other.$$$"));
  ReleaseSwapStore();
  EXPECT_FALSE(dir.Exists("Velmor.$$$"));
}

TEST_F(SwapMediaTest, ExpandedMemoryHoldsTheImageQuietlyWithoutTouchingTheDisk) {
  // Four pages are 64 KB, just enough pages for the image of about 53 KB.
  FakeEms ems(4);
  InstallExpandedMemory(&ems);
  EXPECT_TRUE(EmsPresent());
  ASSERT_TRUE(ClaimSwapStore(Top(), "Velmor.$$$"));
  EXPECT_TRUE(SwapEngine.emsInUse);
  // Claiming sets this global, so the choice of medium also decides whether the run shows
  // messages.
  EXPECT_FALSE(SwapMessages);
  EXPECT_EQ(SwapEngine.pageFrame, ems.frame());
  EXPECT_FALSE(dir.Exists("Velmor.$$$"));
  EXPECT_EQ(ems.handles(), 1u);
  ReleaseSwapStore();
  EXPECT_FALSE(SwapEngine.emsInUse);
  EXPECT_EQ(ems.handles(), 0u);
  InstallExpandedMemory(nullptr);
  EXPECT_FALSE(EmsPresent()) << "no expanded memory manager on Linux";
}

}  // namespace
