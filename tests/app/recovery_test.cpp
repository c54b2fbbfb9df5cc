// Keeping the drawing for its recovery: the snapshot's bytes and what a reader refuses, the store
// in its directory with its slots, and on the editor loop the snapshot after a quiet spell, the
// offer at the next start, and the snapshot gone after a save or a clean exit.
#include <gtest/gtest.h>

#include <csignal>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/recovery.h"
#include "editor/drawing_snapshot.h"
#include "editor/edited_drawing.h"
#include "editor/editor_context.h"
#include "platform/base/text.h"
#include "platform/host/recovery_store.h"
#include "platform/base/process_signals.h"
#include "platform/pc/keys.h"
#include "support/editor_fixture.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

DrawingSnapshot SmallSnapshot() {
  DrawingSnapshot s;
  s.directory = "/home/ann/art";
  s.file = "/HOME/ANN/ART/PIC.ANS";
  s.cursorX = 7;
  s.cursorY = 30;
  s.rows = 30;
  s.cells.assign(static_cast<std::size_t>(s.rows) * DefaultDrawingCols, Cell{' ', 0x03});
  s.cells[5] = Cell{'A', 0x1E};
  s.cells.back() = Cell{0xDB, 0x4F};
  s.cells[6] = ExactCell('B', 0x1D2B53, 0x000001, 0x01);
  SauceRecord r;
  r.title = "Title";
  r.author = "Ann";
  r.date = "20261224";
  r.fileSize = 1234;
  r.fileType = 5;
  r.tInfo1 = 80;
  r.tInfo2 = 30;
  r.flags = 0x13;
  r.fontName = "IBM VGA";
  r.comments = {"one", "", "three"};
  s.info.sauce = r;
  s.info.iceColors = true;
  s.info.palette[3] = 0x123456;
  return s;
}

// A snapshot's bytes with the checksum made right again after a change.
std::string Resummed(std::string bytes) {
  // The checksum covers everything but the last 8 bytes, which hold it. The view points into
  // bytes, so the sum has to be computed before the replace below. The string must be at least 8
  // bytes long, or size() - 8 wraps round.
  const std::string_view body[] = {std::string_view(bytes).substr(0, bytes.size() - 8)};
  char sum[8];
  ChecksumBytes(SnapshotChecksum(body), sum);
  bytes.replace(bytes.size() - 8, 8, sum, 8);
  return bytes;
}

// A snapshot as the versions before exact colours wrote it: two bytes a cell, no palette; the
// width after the rows, but for version 2.
std::string PaletteOnlySnapshot(const DrawingSnapshot& s, std::uint32_t version = 3) {
  const auto number = [](std::string& out, std::uint32_t n) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>(n >> (8 * i) & 0xFF);
  };
  std::string bytes(SnapshotMagic);
  number(bytes, version);
  for (const std::string& text : {s.directory, s.file}) {
    number(bytes, static_cast<std::uint32_t>(text.size()));
    bytes += text;
  }
  for (int n : {s.cursorX, s.cursorY, s.rows}) number(bytes, static_cast<std::uint32_t>(n));
  if (version != 2) number(bytes, static_cast<std::uint32_t>(s.cols));
  for (Cell c : s.cells) bytes += {static_cast<char>(c.ch), static_cast<char>(c.attr)};
  number(bytes, 2);
  bytes += {static_cast<char>(s.info.iceColors), 0};
  return Resummed(bytes + std::string(8, '\0'));
}

TEST(DrawingSnapshotTest, TheVersionBeforeExactColoursIsStillRead) {
  DrawingSnapshot old = SmallSnapshot();
  old.cells[6] = Cell{'B', 0x01};
  old.info = ScreenInfo{};
  old.info.iceColors = true;
  DrawingSnapshot back;
  std::string why;
  ASSERT_TRUE(DecodeSnapshot(PaletteOnlySnapshot(old), back, why)) << why;
  EXPECT_EQ(back.cells, old.cells);
  EXPECT_EQ(back.info, old.info) << "the default palette";
}

TEST(DrawingSnapshotTest, BytesReadBackAsTheSameDrawing) {
  const DrawingSnapshot s = SmallSnapshot();
  DrawingSnapshot back;
  std::string why;
  ASSERT_TRUE(DecodeSnapshot(EncodeSnapshot(s), back, why)) << why;
  EXPECT_EQ(back.directory, s.directory);
  EXPECT_EQ(back.file, s.file);
  EXPECT_EQ(back.cursorX, 7);
  EXPECT_EQ(back.cursorY, 30);
  EXPECT_EQ(back.rows, 30);
  EXPECT_EQ(back.cells, s.cells);
  EXPECT_EQ(back.info, s.info) << "the record and the colour mode";
  DrawingSnapshot bare = SmallSnapshot();
  bare.info = ScreenInfo{};
  // back still holds the record and colour mode of the first decode, so this also shows that
  // decoding replaces the old info rather than adding to it.
  ASSERT_TRUE(DecodeSnapshot(EncodeSnapshot(bare), back, why)) << why;
  EXPECT_EQ(back.info, ScreenInfo{});
}

TEST(DrawingSnapshotTest, TheWidthIsKeptAndASnapshotWithoutOneIsEightyWide) {
  DrawingSnapshot wide = SmallSnapshot();
  wide.cols = 160;
  wide.cursorX = 150;
  wide.cells.assign(static_cast<std::size_t>(wide.rows) * 160, Cell{'w', 0x07});
  DrawingSnapshot back;
  std::string why;
  ASSERT_TRUE(DecodeSnapshot(EncodeSnapshot(wide), back, why)) << why;
  EXPECT_EQ(back.cols, 160);
  EXPECT_EQ(back.cursorX, 150);
  EXPECT_EQ(back.cells, wide.cells);
  // The same drawing as the version before the width wrote it: no width after the rows.
  DrawingSnapshot paletteOnly = SmallSnapshot();
  paletteOnly.cells[6] = Cell{'B', 0x01};
  paletteOnly.info.sauce.reset();
  paletteOnly.info.palette = DefaultPalette;
  ASSERT_TRUE(DecodeSnapshot(PaletteOnlySnapshot(paletteOnly, 2), back, why)) << why;
  EXPECT_EQ(back.cols, DefaultDrawingCols);
  EXPECT_EQ(back.cells, paletteOnly.cells);
  EXPECT_EQ(back.info, paletteOnly.info);
  // A width outside 1 to 1,000, or a cursor beyond it, is no drawing of ours.
  for (int cols : {0, 1001}) {
    DrawingSnapshot bad = SmallSnapshot();
    bad.cols = cols;
    bad.cursorX = 1;
    bad.cells.assign(static_cast<std::size_t>(bad.rows) * static_cast<std::size_t>(cols), Cell{});
    EXPECT_FALSE(DecodeSnapshot(EncodeSnapshot(bad), back, why)) << cols;
    EXPECT_EQ(why, "damaged");
  }
  DrawingSnapshot beyond = SmallSnapshot();
  beyond.cols = 40;
  beyond.cursorX = 41;
  beyond.cells.assign(static_cast<std::size_t>(beyond.rows) * 40, Cell{});
  EXPECT_FALSE(DecodeSnapshot(EncodeSnapshot(beyond), back, why));
}

// A drawing's own font, palette and format of cells come back; a snapshot of the version before
// them reads as a drawing with none.
TEST(DrawingSnapshotTest, TheFontPaletteAndFormatOfCellsAreKept) {
  DrawingSnapshot s = SmallSnapshot();
  s.info.font = ScreenFont{8, 512, std::vector<std::uint8_t>(512 * 8, 0x3C)};
  s.info.font->bitmap[5] = 0x81;
  s.info.palette = Palette{0x123456, 0xFFFFFF, 0x000001};
  s.info.readFrom = CellFormat::Adf;
  DrawingSnapshot back;
  std::string why;
  ASSERT_TRUE(DecodeSnapshot(EncodeSnapshot(s), back, why)) << why;
  EXPECT_EQ(back.info, s.info);
  DrawingSnapshot before = SmallSnapshot();
  before.info = ScreenInfo{};
  before.info.iceColors = true;
  ASSERT_TRUE(DecodeSnapshot(PaletteOnlySnapshot(before, 3), back, why)) << why;
  EXPECT_EQ(back.info, before.info) << "no font, the VGA palette, no format of cells";
  EXPECT_FALSE(back.info.font);
  // A font of a height outside 1 to 32 is damage.
  s.info.font->height = 33;
  s.info.font->bitmap.assign(512 * 33, 0);
  EXPECT_FALSE(DecodeSnapshot(EncodeSnapshot(s), back, why));
  EXPECT_EQ(why, "damaged");
}

TEST(DrawingSnapshotTest, WhatIsNotAWholeSnapshotOfOursIsRefused) {
  const std::string good = EncodeSnapshot(SmallSnapshot());
  std::string otherVersion = good;
  otherVersion[SnapshotMagic.size()] = SnapshotVersion + 1;  // one from a later Velmor
  std::string damaged = good;
  damaged[good.size() / 2] ^= 0x40;
  // The info block's iCE byte, right after its length, is 0 or 1.
  std::string badInfo = good;
  badInfo[good.size() - 8 - InfoBlock(SmallSnapshot().info).size() + 4] = 7;
  badInfo = Resummed(badInfo);
  std::string rowsTooFew = EncodeSnapshot([] {
    DrawingSnapshot s = SmallSnapshot();
    s.rows = 5;
    s.cursorY = 1;
    s.cells.resize(5 * DefaultDrawingCols);
    return s;
  }());
  struct Case {
    const char* name;
    std::string bytes;
    const char* why;
  };
  const Case cases[] = {
      {"empty", "", "not a drawing saved by Velmor"},
      {"another program's file", "P3\n80 23\n" + std::string(100, 'x'), "not a drawing saved by Velmor"},
      {"cut short in the head", good.substr(0, SnapshotMagic.size() + 10), "cut short"},
      {"cut short in the cells", good.substr(0, good.size() - 100), "cut short"},
      {"without its checksum", good.substr(0, good.size() - 8), "cut short"},
      {"another version", otherVersion, "written by another version of Velmor"},
      {"a changed byte", damaged, "damaged"},
      {"bytes after the end", good + "x", "damaged"},
      {"fewer rows than a drawing has", rowsTooFew, "damaged"},
      {"an info block that is not one, the checksum right", badInfo, "damaged"},
  };
  for (const Case& c : cases) {
    DrawingSnapshot s;
    std::string why;
    EXPECT_FALSE(DecodeSnapshot(c.bytes, s, why)) << c.name;
    EXPECT_EQ(why, c.why) << c.name;
  }
}

class RecoveryStoreTest : public ::testing::Test {
 protected:
  // Two levels below the temporary directory, and the fixture makes neither, so Open has to create
  // the whole path.
  std::string Dir() const { return tmp.path() + "/state/velmor"; }
  TempDir tmp;
};

TEST_F(RecoveryStoreTest, TheDirectoryIsMadeOwnerOnlyAndTwoEditorsGetSlotsOfTheirOwn) {
  std::string why;
  auto first = RecoveryStore::Open(Dir(), "key", 0, why);
  ASSERT_TRUE(first) << why;
  struct stat st {};
  ASSERT_EQ(stat(Dir().c_str(), &st), 0);
  // The mask drops the file type bits and leaves the permissions: 0700 is full access for the
  // owner and none for group or others.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // Same directory and key while first is still alive, so its lock on slot 0 is held and the
  // search has to move on to slot 1.
  auto second = RecoveryStore::Open(Dir(), "key", 0, why);
  ASSERT_TRUE(second) << why;
  EXPECT_EQ(first->Slot(), 0);
  EXPECT_EQ(second->Slot(), 1) << "the first editor's slot is locked";
  EXPECT_NE(first->Path(), second->Path());
  // Both stores write before the first is read back, so a shared file would show "two" here.
  ASSERT_TRUE(first->Write("one"));
  ASSERT_TRUE(second->Write("two"));
  std::string bytes;
  ASSERT_TRUE(first->Read(bytes));
  EXPECT_EQ(bytes, "one");
  // Destroying the store gives up its lock but leaves its snapshot on disk, as the next start
  // needs it. second is still open and keeps slot 1.
  first.reset();
  auto third = RecoveryStore::Open(Dir(), "key", 0, why);
  ASSERT_TRUE(third);
  EXPECT_EQ(third->Slot(), 0) << "a slot is free again once its editor has gone";
  EXPECT_TRUE(third->Exists()) << "and the snapshot it left is there";
  third->Remove();
  EXPECT_FALSE(third->Exists());
}

TEST_F(RecoveryStoreTest, ADirectoryThatIsALinkNotOursOrOpenToOthersIsNotUsed) {
  // The link's target is a proper directory, so being a link is the reason for the refusal.
  fs::create_directories(tmp.path() + "/real");
  fs::create_directories(tmp.path() + "/state");
  fs::create_directory_symlink(tmp.path() + "/real", tmp.path() + "/state/velmor");
  std::string why;
  EXPECT_FALSE(RecoveryStore::Open(Dir(), "key", 0, why));
  EXPECT_EQ(why, Dir() + " is a link");
  EXPECT_TRUE(fs::is_empty(tmp.path() + "/real")) << "nothing was written through the link";

  const std::string open = tmp.path() + "/open";
  fs::create_directories(open);
  // chmod sets the mode exactly, whereas the mode of a newly created directory is narrowed by the
  // umask.
  chmod(open.c_str(), 0777);
  EXPECT_FALSE(RecoveryStore::Open(open, "key", 0, why));
  EXPECT_EQ(why, open + " is open to others");

  const std::string plain = tmp.path() + "/plain";
  std::ofstream(plain) << "x";
  EXPECT_FALSE(RecoveryStore::Open(plain, "key", 0, why));

  if (geteuid() == 0) {  // only root can give a directory to somebody else
    const std::string others = tmp.path() + "/others";
    fs::create_directories(others);
    // The mode is made owner-only first, so that the foreign owner is what gets reported and not
    // the permissions.
    chmod(others.c_str(), 0700);
    ASSERT_EQ(chown(others.c_str(), 4321, 4321), 0);
    EXPECT_FALSE(RecoveryStore::Open(others, "key", 0, why));
    EXPECT_EQ(why, others + " is not yours");
  }
}

// The directory is checked once and held open: swapped for a link to another directory after the
// start, it never receives a snapshot, from a write or from the signal path; the files stay in
// the directory that was checked.
TEST_F(RecoveryStoreTest, ADirectorySwappedForALinkAfterTheStartIsNeverWrittenThrough) {
  std::string why;
  auto store = RecoveryStore::Open(Dir(), "key", 0, why);
  ASSERT_TRUE(store) << why;
  const std::string checked = Dir() + ".checked", elsewhere = tmp.path() + "/elsewhere";
  fs::rename(Dir(), checked);
  fs::create_directories(elsewhere);
  fs::create_directory_symlink(elsewhere, Dir());
  ASSERT_TRUE(store->Write("written"));
  EXPECT_TRUE(fs::is_empty(elsewhere)) << "nothing through the link";
  EXPECT_TRUE(fs::exists(checked + "/key-0.snap"));
  EXPECT_TRUE(store->Exists());
  std::string bytes;
  ASSERT_TRUE(store->Read(bytes));
  EXPECT_EQ(bytes, "written");
  const std::string_view pieces[] = {"from the ", "signal path"};
  store->WriteFromSignal(pieces);
  EXPECT_TRUE(fs::is_empty(elsewhere));
  ASSERT_TRUE(store->Read(bytes));
  EXPECT_EQ(bytes, "from the signal path");
  store->Remove();
  EXPECT_FALSE(fs::exists(checked + "/key-0.snap"));
  store.reset();
  EXPECT_TRUE(fs::is_empty(elsewhere));
  EXPECT_TRUE(fs::is_empty(checked)) << "its lock and signal files go too";
}

TEST_F(RecoveryStoreTest, TheSignalPathWritesThePiecesAsTheSnapshot) {
  std::string why;
  auto store = RecoveryStore::Open(Dir(), "key", 0, why);
  ASSERT_TRUE(store);
  // The old text is longer than the 14 bytes written next; if the file were not shortened, its
  // tail would show in the read below.
  ASSERT_TRUE(store->Write("an older snapshot, longer than the new one"));
  // The pieces are joined in order with nothing between them; the bars are part of the data and
  // mark where each piece ends.
  const std::string_view pieces[] = {"head|", "cells|", "sum"};
  store->WriteFromSignal(pieces);
  std::string bytes;
  ASSERT_TRUE(store->Read(bytes));
  EXPECT_EQ(bytes, "head|cells|sum");
}

class RecoveryTest : public EditorFixture {
 protected:
  // The snapshot files in the state directory.
  std::vector<std::string> Snapshots() const {
    std::vector<std::string> found;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(StateHome() + "/velmor", ec))
      if (e.path().extension() == ".snap") found.push_back(e.path().string());
    return found;
  }
  static std::string RowText(int y) {
    std::string s;
    for (const Cell& c : Ed().Drawing->Row(y)) s += static_cast<char>(c.ch);
    return TrimTrailing(s, ' ');
  }
};

TEST_F(RecoveryTest, AQuietSpellWritesTheDrawingAndTheNextStartOffersItBack) {
  con().Type("kept").Key(Key::Enter).Type("drawing");
  con().Idle(1500).Do([this] { EXPECT_TRUE(Snapshots().empty()) << "not yet: the input was quiet too short"; });
  con().Idle(600).Do([this] { EXPECT_EQ(Snapshots().size(), 1u) << "two seconds without input"; });
  Run();  // the run ends here as a lost terminal would end it: no clean exit
  ASSERT_EQ(Snapshots().size(), 1u);

  UseConsole(true, true);
  std::string header;
  con().Do([&] { header = ScreenText(9); }).Key(Key::Enter);  // Yes is preselected
  Run();
  EXPECT_NE(header.find("[ Recover Drawing ]"), std::string::npos) << header;
  EXPECT_EQ(RowText(1), "kept");
  EXPECT_EQ(RowText(2), "drawing");
  EXPECT_EQ(Ed().View->CursorY(), 2);
  EXPECT_EQ(Ed().View->CursorX(), 8);
  EXPECT_TRUE(DrawingChanged(*Ed().Edited)) << "the recovered drawing is not saved";
  EXPECT_EQ(TrimTrailing(ScreenText(1, 17, 44), ' '), "none.ans*");
}

// Two editors' snapshots of one file, in slots 0 (the newer) and 3 (the older), the slots
// between them empty: the next start offers both, newest first; No removes one, Yes puts the
// other back, and only the one put back is left, as this editor's.
TEST_F(RecoveryTest, EverySnapshotOfTheFileIsOfferedNewestFirst) {
  const std::string aside = StateHome() + "/older.aside";
  con().Type("older").Idle(2500);
  Run();
  ASSERT_EQ(Snapshots().size(), 1u);
  const std::string slot0 = Snapshots().front();
  const std::string slot3 = slot0.substr(0, slot0.size() - 7) + "-3.snap";
  fs::rename(slot0, aside);  // out of the way while the second editor runs
  UseConsole(true, true);
  con().Type("newer").Idle(2500);
  Run();
  ASSERT_EQ(Snapshots(), std::vector<std::string>{slot0});
  fs::rename(aside, slot3);
  fs::last_write_time(slot3, fs::last_write_time(slot0) - std::chrono::minutes(1));

  UseConsole(true, true);
  std::vector<std::string> offered;
  con().Do([&] { offered.push_back(ScreenText(9)); }).Type("n");
  con().Do([&] { offered.push_back(ScreenText(9)); }).Type("y");
  Run();
  ASSERT_EQ(offered.size(), 2u);
  for (const std::string& header : offered) EXPECT_NE(header.find("[ Recover Drawing ]"), std::string::npos) << header;
  EXPECT_EQ(RowText(1), "older") << "the newer was offered first and refused";
  EXPECT_EQ(Snapshots(), std::vector<std::string>{slot3}) << "the one put back stays, as this editor's";
}

// A record given with Alt-T and the iCE mode alone are changes the snapshot keeps.
TEST_F(RecoveryTest, TheRecordAndTheColourModeAreKeptWithTheDrawing) {
  con().Key(Key::Alt('t')).Type("Mine").Key(Key::Tab).Key(Key::Down).Key(Key::Tab).Key(Key::Space).Key(Key::Enter);
  con().Idle(2500).Do([this] { EXPECT_EQ(Snapshots().size(), 1u) << "a new record is a change to keep"; });
  Run();
  UseConsole(true, true);
  con().Key(Key::Enter);  // Yes
  Run();
  ASSERT_TRUE(Ed().Info->sauce);
  EXPECT_EQ(Ed().Info->sauce->title, "Mine");
  EXPECT_TRUE(Ed().Info->iceColors);
  EXPECT_EQ(ScreenText(2, 14, 18), " iCE ");
}

// A width given with Alt-T is kept, written after a quiet spell or from the signal path.
TEST_F(RecoveryTest, AWideDrawingIsKeptWithItsWidth) {
  for (const bool fromSignal : {false, true}) {
    SCOPED_TRACE(fromSignal ? "the signal path" : "a quiet spell");
    UseConsole(true, true);
    for (const std::string& old : Snapshots()) fs::remove(old);
    con().Key(Key::Alt('t')).Key(Key::Tab).Key(Key::Tab).Key(Key::Tab).Key(Key::Right);
    con().Key(Key::Ctrl('y')).Type("160").Key(Key::Enter);
    con().Key(Key::End);
    for (int i = 0; i < 10; ++i) con().Key(Key::Left);
    con().Type("w");
    if (fromSignal) con().Do([] { RunEndingHooks(SIGHUP); });
    else con().Idle(2500);
    Run();
    ASSERT_EQ(Snapshots().size(), 1u);
    UseConsole(true, true);
    con().Key(Key::Enter);  // Yes
    Run();
    EXPECT_EQ(Ed().Drawing->Cols(), 160);
    EXPECT_EQ(Ed().Drawing->At(150, 1).ch, 'w');
    EXPECT_EQ(Ed().View->CursorX(), 151);
    EXPECT_EQ(Ed().View->Left(), 72) << "the view shows the cursor's column at its right edge";
  }
}

// A lost terminal ends the editor from the signal path: it leaves the snapshot of a changed
// drawing and nothing else, and nothing at all for a drawing without changes.
TEST_F(RecoveryTest, TheSignalPathLeavesNoLockOrSignalFileBehind) {
  for (const bool changed : {false, true}) {
    SCOPED_TRACE(changed ? "a changed drawing" : "a drawing without changes");
    UseConsole(true, true);
    if (changed) con().Type("x");
    con().Do([this, changed] {
      RunEndingHooks(SIGHUP);
      std::vector<std::string> left;
      std::error_code ec;
      for (const auto& e : fs::directory_iterator(StateHome() + "/velmor", ec))
        left.push_back(e.path().filename().string());
      ASSERT_EQ(left.size(), changed ? 1u : 0u) << (left.empty() ? "" : left.front());
      if (changed) {
        EXPECT_EQ(fs::path(left.front()).extension(), ".snap");
      }
    });
    Run();
    for (const std::string& old : Snapshots()) fs::remove(old);
  }
}

TEST_F(RecoveryTest, NoDeletesTheSnapshotAndACleanExitLeavesNone) {
  con().Type("x").Idle(2500);
  Run();
  ASSERT_EQ(Snapshots().size(), 1u);
  UseConsole(true, true);
  con().Type("n");  // No: the snapshot goes
  Run();
  EXPECT_TRUE(Snapshots().empty());
  // The "x" of the first run is not loaded, and the "n" went to the prompt and not into the
  // drawing.
  EXPECT_EQ(RowText(1), "");

  UseConsole(true, true);
  con().Type("y").Idle(2500).Do([this] { EXPECT_EQ(Snapshots().size(), 1u); });
  // The drawing has changed, so the exit asks first and "y" confirms it. Run then returns 0, the
  // code of a clean exit.
  con().Key(Key::Alt('x')).Type("y");
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(Snapshots().empty()) << "a clean exit takes it away";
  std::error_code ec;
  // Looks at any file, not just snapshots. is_empty returns false on an error, so the directory
  // itself has to be there still.
  EXPECT_TRUE(fs::is_empty(StateHome() + "/velmor", ec)) << "nor are its lock and signal files left";
}

TEST_F(RecoveryTest, ASaveTakesTheSnapshotAway) {
  TempDir dir;
  con().Type("x").Idle(2500).Do([this] { EXPECT_EQ(Snapshots().size(), 1u); });
  con().Key(Key::Alt('w'));
  con().Do([this] { EXPECT_TRUE(Snapshots().empty()); });
  Run({dir.path() + "/pic.ans"});
  EXPECT_FALSE(DrawingChanged(*Ed().Edited));
}

TEST_F(RecoveryTest, ASnapshotThatCannotBeReadIsLeftAndTheEditorGoesOn) {
  con().Type("x").Idle(2500);
  Run();
  ASSERT_EQ(Snapshots().size(), 1u);
  const std::string path = Snapshots().front();
  std::string bytes;
  {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  // The temporary stream closes at the end of this statement, so the shortened file is complete on
  // disk before the editor starts.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes.substr(0, bytes.size() / 2);
  UseConsole(true, true);
  std::string notice;
  con().Do([&] { notice = ScreenText(11) + ScreenText(12) + ScreenText(13); }).Key(Key::Esc);
  con().Type("new").Idle(2500);
  Run();
  EXPECT_NE(notice.find("cut short"), std::string::npos) << notice;
  EXPECT_EQ(RowText(1), "new") << "never loaded half";
  std::vector<std::string> now = Snapshots();
  ASSERT_EQ(now.size(), 2u) << "the refused one stays; the new drawing has a slot of its own";
  // Comparing the bytes shows that the refused file was left as it was, not replaced under the
  // same name.
  std::ifstream in(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes.substr(0, bytes.size() / 2));
}

TEST_F(RecoveryTest, AStateDirectoryThatCannotBeUsedNeverStopsTheEditor) {
  // The state directory is a file: no snapshot can be kept.
  std::ofstream(StateHome() + "/velmor") << "not a directory";
  // The idle time is when a snapshot falls due. The "y" after it shows that the editor still takes
  // input once that has failed.
  con().Type("x").Idle(2500).Type("y");
  Run();
  EXPECT_EQ(RowText(1), "xy");
}

}  // namespace
