// The swap engine: the image out to its medium, the child run with the arena out of reach, the
// image back byte for byte, and every way the run can fail.
#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/pc/arena.h"
#include "platform/dos/child_process.h"
#include "platform/pc/console.h"
#include "shell/memory_doubles.h"
#include "shell/swap_engine.h"
#include "shell/swap_fixture.h"
#include "shell/swap_media.h"
#include "support/child_tools.h"
#include "support/memory_probe.h"
#include "support/other_process.h"

namespace {

// What a run through the swap file writes to standard error once the image is back, also when the
// child could not be started. Each message is wiped by going back to the start of the line,
// writing as many blanks as it has characters (15 for the first, 14 for the second) and going back
// again.
const std::string MessagesOfARun =
    "Swapping out..." "\r               \r" "\r\nSwapping in..." "\r              \r";

// A script that leaves a marker with what it saw: its environment mark, and the files it holds.
constexpr const char* MarkerScript =
    "echo \"ran $VELMOR_MARK\" > marker\n"
    "for f in /proc/$$/fd/*; do readlink \"$f\"; done > descriptors\n"
    "exit 3";

// Does nothing when called. The tests compare its address: it differs from both SIG_DFL and
// SIG_IGN, so finding it again after a run shows that the caller's SIGINT action was put back.
void TestHandler(int) {}

// Adds the usual steps of a test to the swap fixture: name an interpreter script in COMSPEC, then
// run it with Shell(). The variable is held by the fixture, so several runs in one test use the
// same script.
class SwapEngineTest : public SwapFixture {
 protected:
  // Runs the interpreter (COMSPEC) with an empty command line.
  std::int16_t Shell(const SwapNotify& notify = {}) { return SwapExec("", true, notify, "Velmor.$$$"); }
  // COMSPEC names a script with the body.
  void Interpreter(const std::string& body) { comspec_.emplace("COMSPEC", Script("interp.sh", body)); }
  // Means something only for scripts that write the file, as MarkerScript does. The file stays for
  // the rest of the test, so after a second run it does not tell which run wrote it.
  bool ChildRan() const { return dir.Exists("marker"); }

  std::optional<ScopedEnv> comspec_;
};

TEST_F(SwapEngineTest, TheArenaIsOutOfReachWhileTheChildRunsAndComesBackByteForByte) {
  ScopedEnv mark("VELMOR_MARK", "from the editor");
  Interpreter(MarkerScript);
  struct sigaction own {}, before {};
  own.sa_handler = TestHandler;
  sigemptyset(&own.sa_mask);
  sigaction(SIGINT, &own, &before);
  // The copy lies outside the arena, so the observer can compare it with the swap file while the
  // arena cannot be read.
  std::vector<std::uint8_t> image = Image();
  std::size_t maxAvail = MaxAvail();
  bool observed = false;
  // The closed arena, the swap file and the ignored signal exist only during the run, so they are
  // checked from inside it. The flag proves that these checks were reached at all.
  SetChildStartedObserver([&] {
    observed = true;
    EXPECT_EQ(ArenaPermissions(), "---p");
    EXPECT_EQ(ArenaResidentKb(), 0) << "the memory went back to the system";
    EXPECT_FALSE(ArenaReadable());
    struct stat st {};
    ASSERT_EQ(lstat(SwapPath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    // A shared lock is refused only while another holder has an exclusive one, so this shows that
    // the engine keeps the file locked exclusively while the child runs.
    EXPECT_FALSE(OtherProcessCanLock(SwapPath(), LOCK_SH));
    std::string onDisk = ReadHostFile(SwapPath());
    EXPECT_TRUE(onDisk == std::string(image.begin(), image.end())) << "the file holds exactly the image";
    struct sigaction now {};
    sigaction(SIGINT, nullptr, &now);
    // Ctrl-C at a terminal goes to the whole foreground process group; a parent that did not
    // ignore it could be ended while its image is still swapped out.
    EXPECT_EQ(now.sa_handler, SIG_IGN);
  });
  StderrCapture stderrOut;
  EXPECT_EQ(Shell(), 0);
  EXPECT_EQ(stderrOut.Take(), MessagesOfARun);
  EXPECT_TRUE(observed);
  EXPECT_TRUE(Image() == image);
  EXPECT_EQ(MaxAvail(), maxAvail) << "the free memory above the image is usable again";
  EXPECT_NE(ArenaAlloc(maxAvail), nullptr);
  EXPECT_FALSE(dir.Exists("Velmor.$$$"));
  EXPECT_EQ(dir.Read("marker"), "ran from the editor\n");
  EXPECT_EQ(dir.Read("descriptors").find("Velmor"), std::string::npos) << "the child holds no swap file";
  EXPECT_EQ(console.suspends(), 1);
  EXPECT_EQ(console.resumes(), 1);
  EXPECT_EQ(console.cursorSaves(), 1);
  EXPECT_EQ(console.cursorRestores(), 1);
  struct sigaction after {};
  // One call does both jobs: it puts back the action from before the test and stores the one the
  // run left in place.
  sigaction(SIGINT, &before, &after);
  EXPECT_EQ(after.sa_handler, TestHandler);
}

TEST_F(SwapEngineTest, RunningTwiceClaimsAfreshAndLeavesNoFile) {
  // The script counts its own runs, taking a missing file as 0. The file therefore reads 1 after
  // the first run and 2 after the second, which shows that each Shell() started exactly one child.
  Interpreter("n=$(cat count 2>/dev/null || echo 0); echo $((n + 1)) > count");
  std::vector<std::uint8_t> image = Image();
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    StderrCapture quiet;
    EXPECT_EQ(Shell(), 0);
    EXPECT_FALSE(dir.Exists("Velmor.$$$"));
    EXPECT_TRUE(Image() == image);
    EXPECT_EQ(dir.Read("count"), std::to_string(run) + "\n");
  }
}

TEST_F(SwapEngineTest, CommandLinesBecomeTheProgramAndItsArguments) {
  // The two variables name different programs so that the chosen path tells which one was used;
  // COMSPEC wins while it is not empty.
  ScopedEnv comspec("COMSPEC", "/bin/sh");
  ScopedEnv shell("SHELL", "/bin/bash");
  struct Case {
    const char* line;
    bool useInterpreter;
    ChildCommand want;
  } cases[] = {
      {"", false, {"/bin/sh", {}}},
      {"", true, {"/bin/sh", {}}},
      {"prog one  two", false, {"prog", {"one", "two"}}},
      {"prog", false, {"prog", {}}},
      {"prog one two", true, {"/bin/sh", {"-c", "prog one two"}}},
  };
  // An empty line gives the interpreter without arguments whatever the flag says. Otherwise the
  // flag decides: off, the line is split at blanks and the double blank in "prog one  two" makes
  // no empty argument; on, the whole line stays one argument after -c.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.line + "\" useInterpreter " + (c.useInterpreter ? "on" : "off"));
    ChildCommand got = ChildCommandFor(c.line, c.useInterpreter);
    EXPECT_EQ(got.path, c.want.path);
    EXPECT_EQ(got.args, c.want.args);
  }
  ScopedEnv emptyComspec("COMSPEC", "");
  EXPECT_EQ(ChildCommandFor("", true).path, "/bin/bash") << "an empty COMSPEC names no interpreter";
}

TEST_F(SwapEngineTest, TheChildGetsItsArgumentsOrTheInterpreterItsCommand) {
  // The script writes its argument count before the arguments, so a line passed on unsplit would
  // give 1 instead of 2.
  std::string prog = Script("args.sh", "echo \"$#:$1:$2\" > args");
  StderrCapture quiet;
  EXPECT_EQ(SwapExec(prog + " first second", false, {}, "Velmor.$$$"), 0);
  EXPECT_EQ(dir.Read("args"), "2:first:second\n");
  ScopedEnv comspec("COMSPEC", "/bin/sh");
  // The redirection is shell syntax: the file appears only if an interpreter reads the line, not
  // if echo is started directly with these words.
  EXPECT_EQ(SwapExec("echo through the interpreter > said", true, {}, "Velmor.$$$"), 0);
  EXPECT_EQ(dir.Read("said"), "through the interpreter\n");
}

TEST_F(SwapEngineTest, NotifyIsToldEachStageOfTheRun) {
  ScopedEnv comspec("COMSPEC", Script("ok.sh", "exit 0"));
  using Calls = std::vector<std::pair<int, int>>;
  // The value expected with kind 1, counted in 16-byte paragraphs: 96 KB are 6144 of them, less 1
  // is 6143, less 240 is 5903. Shifting right by 6 divides by the 64 paragraphs in a KB and drops
  // the rest, giving 92. A different arena size in the fixture changes this number.
  std::uint16_t expectedKb = static_cast<std::uint16_t>(((96 * 1024 / 16 - 1) - 240) >> 6);
  struct Case {
    const char* what;
    std::string line;
    bool useInterpreter;
    std::int16_t result;
    Calls want;
  } cases[] = {
      {"the interpreter", "", true, 0, {{0, 0}, {1, expectedKb}, {3, 0}}},
      {"a command line", "/bin/true", false, 0, {{0, 0}, {2, 0}, {3, 0}}},
      {"a program that is missing", dir.File("missing"), false, 2, {{0, 0}, {2, 0}, {3, 0}}},
  };
  // In these cases kind 0 comes first and kind 3 last, with kind 1 between them for the bare
  // interpreter and kind 2 for a command line. The missing program gets the same calls as one that
  // runs, so its failure shows only in the result, 2.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Calls calls;
    StderrCapture quiet;
    EXPECT_EQ(SwapExec(c.line, c.useInterpreter, [&](std::uint8_t kind, std::uint16_t value) {
                calls.emplace_back(kind, value);
              }, "Velmor.$$$"),
              c.result);
    EXPECT_EQ(calls, c.want);
  }
}

TEST_F(SwapEngineTest, WithoutAnInterpreterTheStartFailsAndTheImageComesBack) {
  ScopedEnv comspec("COMSPEC", std::nullopt);
  ScopedEnv shell("SHELL", std::nullopt);
  std::vector<std::uint8_t> image = Image();
  StderrCapture stderrOut;
  // The missing interpreter is noticed only after the image has gone out, so the full swap out and
  // swap in take place and their messages appear as in a successful run.
  EXPECT_EQ(Shell(), 2);  // file not found
  EXPECT_EQ(stderrOut.Take(), MessagesOfARun);
  EXPECT_TRUE(Image() == image);
  EXPECT_FALSE(dir.Exists("Velmor.$$$"));
  EXPECT_EQ(console.resumes(), 1);
}

TEST_F(SwapEngineTest, WithNoMediumNothingIsDone) {
  dir.Write("target", "untouched");
  // A link already standing at the swap name makes the claim fail. The checks at the end show that
  // it is neither followed nor removed: the target keeps its text and the link is still there.
  std::filesystem::create_symlink("target", SwapPath());
  Interpreter(MarkerScript);
  int notified = 0;
  std::vector<std::uint8_t> image = Image();
  StderrCapture stderrOut;
  // The claim comes before everything else in the run, so a refusal leaves no trace: no message,
  // no call of notify, no console suspend.
  EXPECT_EQ(Shell([&](std::uint8_t, std::uint16_t) { ++notified; }), NoSwapStore);
  EXPECT_EQ(stderrOut.Take(), "");
  EXPECT_EQ(notified, 0);
  EXPECT_EQ(console.suspends(), 0);
  EXPECT_FALSE(ChildRan());
  EXPECT_TRUE(Image() == image);
  EXPECT_TRUE(std::filesystem::is_symlink(SwapPath()));
  EXPECT_EQ(dir.Read("target"), "untouched");
}

// In a child process whose files may not grow past 8 KB: the image (about 53 KB) cannot be
// written out. The exit code says what happened.
int SwapWithAFullDisk() {
  rlimit limit{8192, 8192};
  setrlimit(RLIMIT_FSIZE, &limit);
  // By default this signal ends a process that writes past its file size limit. Ignored, it lets
  // the write return an error, which is the path under test.
  signal(SIGXFSZ, SIG_IGN);
  // Taken and compared inside this process, since the parent has its own copy of the arena and
  // would not see damage done here.
  std::vector<std::uint8_t> image(ArenaBase(), ArenaBase() + ArenaHeapTop());
  std::int16_t result = SwapExec("", true, {}, "Velmor.$$$");
  if (result != SwapOutFailed) return 10;
  if (access("marker", F_OK) == 0) return 11;
  if (access("Velmor.$$$", F_OK) == 0) return 12;
  if (std::vector<std::uint8_t>(ArenaBase(), ArenaBase() + ArenaHeapTop()) != image) return 13;
  // The cast relies on the fixture having set a HeadlessConsole. Its counters are read here
  // because counts made in this process do not reach the parent's console.
  auto& con = static_cast<HeadlessConsole&>(Con());
  if (con.suspends() != 1 || con.resumes() != 1) return 14;
  return 0;
}

TEST_F(SwapEngineTest, AFailedWriteRunsNoChildAndOnlyErasesTheMessage) {
  Interpreter(MarkerScript);
  // With an image of 8192 bytes or less the write would fit under the limit and the test would
  // prove nothing.
  ASSERT_GT(ArenaHeapTop(), 8192u);
  StderrCapture stderrOut;
  EXPECT_EQ(RunInChildProcess(SwapWithAFullDisk), 0);
  EXPECT_EQ(stderrOut.Take(), "Swapping out..." "\r              \r");
}

TEST_F(SwapEngineTest, AnImageThatCannotBeReadBackEndsTheProgramWithCodeOne) {
  struct sigaction own {}, before {}, after {};
  own.sa_handler = TestHandler;
  sigemptyset(&own.sa_mask);
  sigaction(SIGINT, &own, &before);
  // The backslashes reach the shell, which would otherwise replace each $$ by its process number
  // and empty some other file.
  Interpreter(": > Velmor.\\$\\$\\$");  // the child empties the swap file
  StderrCapture stderrOut;
  // Caught by hand instead of with EXPECT_THROW because the exit code carried by the exception
  // matters too.
  try {
    Shell();
    ADD_FAILURE() << "SwapExec returned";
  } catch (const ProgramHalt& halt) {
    EXPECT_EQ(halt.code, 1);
  }
  // The second message is not wiped, because the run ends while the image is being read back.
  EXPECT_EQ(stderrOut.Take(), "Swapping out..." "\r               \r" "\r\nSwapping in...");
  EXPECT_FALSE(dir.Exists("Velmor.$$$")) << "the medium is released on the way out";
  EXPECT_FALSE(SwapEngine.fileInUse);
  EXPECT_EQ(ArenaPermissions(), "rw-p");
  EXPECT_EQ(ArenaHeapTop(), 0u) << "the incomplete image is discarded";
  EXPECT_EQ(console.resumes(), 0) << "nothing is restored";
  sigaction(SIGINT, &before, &after);
  EXPECT_EQ(after.sa_handler, TestHandler);
}

// Runs with an expanded memory manager of 8 pages, enough for the image, which takes 4 pages of 16
// KB. The base SetUp has to come first because it builds the arena. The double is a member, so it
// outlives TearDown, which uninstalls it.
class ExpandedMemorySwapTest : public SwapEngineTest {
 protected:
  void SetUp() override {
    SwapEngineTest::SetUp();
    InstallExpandedMemory(&ems);
    Interpreter(MarkerScript);
  }
  FakeEms ems{8};
};

TEST_F(ExpandedMemorySwapTest, TheImageGoesToExpandedMemoryQuietlyAndTheFrameKeepsItsMapping) {
  // The frame shows a page of another handle before the run, as another program left it.
  std::uint16_t own = 0;
  ASSERT_EQ(ems.AllocatePages(1, own), 0);
  ASSERT_EQ(ems.MapPage(own, 0, 0), 0);
  // Written through the frame, the text lands in the page mapped there. It can be read at the same
  // address after the run only if the engine restores the mapping it found.
  std::memcpy(ems.frame(), "owner's page", 12);
  std::vector<std::uint8_t> image = Image();
  bool fileDuringChild = true;
  std::vector<std::uint8_t> held;
  SetChildStartedObserver([&] {
    fileDuringChild = std::filesystem::exists(SwapPath());
    // Read during the run, while the handle still belongs to the engine; it is released before
    // Shell() returns.
    held = ems.Contents(SwapEngine.memoryHandle);
  });
  StderrCapture stderrOut;
  EXPECT_EQ(Shell(), 0);
  EXPECT_EQ(stderrOut.Take(), "") << "no messages for a swap to memory";
  EXPECT_FALSE(fileDuringChild);
  // Whole pages are allocated, so the contents are longer than the image and only their beginning
  // is compared.
  ASSERT_GE(held.size(), image.size());
  EXPECT_TRUE(std::vector<std::uint8_t>(held.begin(), held.begin() + image.size()) == image);
  EXPECT_TRUE(Image() == image);
  EXPECT_TRUE(ChildRan());
  EXPECT_EQ(std::string(reinterpret_cast<char*>(ems.frame()), 12), "owner's page");
  EXPECT_EQ(ems.saves, 1);
  EXPECT_EQ(ems.restores, 1);
  EXPECT_EQ(ems.handles(), 1u) << "only the other handle is left";
  // The cursor is left alone in a swap without messages; a run through the file saves it once.
  EXPECT_EQ(console.cursorSaves(), 0);
}

TEST_F(ExpandedMemorySwapTest, TooFewPagesOrNoPageFrameSendTheImageToTheSwapFile) {
  struct Case {
    const char* what;
    std::uint16_t freePages;
    bool noFrame;
  } cases[] = {{"too few pages", 3, false}, {"no page frame", 8, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Replaces the fixture's 8 pages. Three pages are 48 KB, too little for an image of about 53
    // KB; in the other case the pages suffice but there is no frame to reach them through.
    FakeEms small(c.freePages);
    small.noPageFrame = c.noFrame;
    InstallExpandedMemory(&small);
    bool fileDuringChild = false;
    SetChildStartedObserver([&] { fileDuringChild = std::filesystem::exists(SwapPath()); });
    StderrCapture stderrOut;
    EXPECT_EQ(Shell(), 0);
    EXPECT_EQ(stderrOut.Take(), MessagesOfARun);
    EXPECT_TRUE(fileDuringChild);
    EXPECT_EQ(small.handles(), 0u);
  }
}

TEST_F(ExpandedMemorySwapTest, AMappingErrorWhileWritingRunsNoChild) {
  // The image needs 4 pages, so the second mapping fails with one page already copied out.
  ems.failMapAt = 2;
  std::vector<std::uint8_t> image = Image();
  EXPECT_EQ(Shell(), SwapOutFailed);
  EXPECT_FALSE(ChildRan());
  EXPECT_TRUE(Image() == image);
  EXPECT_EQ(ems.restores, 1) << "the page map is put back";
  EXPECT_EQ(ems.handles(), 0u) << "the pages are given back";
}

TEST_F(ExpandedMemorySwapTest, AMappingErrorWhileReadingBackEndsTheProgram) {
  std::size_t pages = (ArenaHeapTop() + EmsPageSize - 1) / EmsPageSize;
  // Mappings are counted over the whole run. With 4 pages, calls 1 to 4 write the image, call 5
  // brings back the first page and call 6 fails.
  ems.failMapAt = static_cast<int>(pages) + 2;  // the second page on the way back
  EXPECT_THROW(Shell(), ProgramHalt);
  EXPECT_TRUE(ChildRan());
  EXPECT_EQ(ems.handles(), 0u);
  EXPECT_EQ(ArenaHeapTop(), 0u);
}

// Runs with 1024 KB of extended memory and no expanded memory installed, so nothing competes for
// the image. The setting is switched on here and put back by the fixture's TearDown.
class ExtendedMemorySwapTest : public SwapEngineTest {
 protected:
  void SetUp() override {
    SwapEngineTest::SetUp();
    SwapConfig.useXms = true;
    InstallXmsDriver(&xms);
    Interpreter(MarkerScript);
  }
  FakeXms xms{1024};
};

TEST_F(ExtendedMemorySwapTest, TheImageMovesOutAndBackInOneEvenMoveEach) {
  std::vector<std::uint8_t> image = Image();
  std::vector<std::uint8_t> held;
  SetChildStartedObserver([&] { held = xms.Block(SwapEngine.memoryHandle); });
  StderrCapture stderrOut;
  EXPECT_EQ(Shell(), 0);
  EXPECT_EQ(stderrOut.Take(), "");
  ASSERT_EQ(xms.moves.size(), 2u);
  auto base = reinterpret_cast<std::uintptr_t>(ArenaBase());
  // Extended memory moves take an even number of bytes, so an odd image is moved with one byte
  // more.
  EXPECT_EQ(xms.moves[0].length, image.size() + image.size() % 2);
  // Handle 0 stands for conventional memory, and the offset is then an address; that is why the
  // arena's base appears as source on the way out and as destination on the way back.
  EXPECT_EQ(xms.moves[0].sourceHandle, 0);
  EXPECT_EQ(xms.moves[0].sourceOffset, base);
  EXPECT_EQ(xms.moves[1].destHandle, 0);
  EXPECT_EQ(xms.moves[1].destOffset, base);
  // Blocks are allocated in whole KB, so an image slightly over 52 KB gets 53.
  EXPECT_EQ(held.size(), (image.size() + 1023) / 1024 * 1024);
  EXPECT_TRUE(std::vector<std::uint8_t>(held.begin(), held.begin() + image.size()) == image);
  EXPECT_TRUE(Image() == image);
  EXPECT_EQ(xms.blocks(), 0u);
}

TEST_F(ExtendedMemorySwapTest, FailedMovesFailTheRunOrEndTheProgram) {
  xms.failMoveAt = 1;
  EXPECT_EQ(Shell(), SwapOutFailed);
  EXPECT_FALSE(ChildRan());
  EXPECT_EQ(xms.blocks(), 0u);
  // Moves are counted across runs, failed ones included: 1 was the failed move out above, 2 is
  // this run's move out and 3 its move back.
  xms.failMoveAt = 3;  // the second run's move back
  EXPECT_THROW(Shell(), ProgramHalt);
  EXPECT_TRUE(ChildRan());
}

TEST_F(ExtendedMemorySwapTest, ABlockThatCannotBeFreedStaysClaimedUntilItIs) {
  xms.failFree = true;
  // The failed release does not spoil the result, since the image is already back by then.
  EXPECT_EQ(Shell(), 0);
  EXPECT_TRUE(SwapEngine.xmsInUse);
  EXPECT_EQ(Shell(), NoSwapStore) << "later claims fail while the block is held";
  xms.failFree = false;
  ReleaseSwapStore();
  EXPECT_FALSE(SwapEngine.xmsInUse);
  EXPECT_EQ(Shell(), 0);
  EXPECT_EQ(xms.blocks(), 0u);
}

TEST_F(ExtendedMemorySwapTest, ExpandedMemoryComesFirstUnlessExtendedMemoryIsPreferredAndFits) {
  FakeEms ems(8);
  InstallExpandedMemory(&ems);
  struct Case {
    const char* what;
    bool emsBeforeXms;
    std::uint16_t xmsFree;
    bool wantEms;
  } cases[] = {
      {"expanded memory before extended memory", true, 1024, true},
      {"extended memory preferred and large enough", false, 1024, false},
      {"extended memory preferred but too small", false, 20, true},
  };
  // With 20 KB free, extended memory cannot hold the image, so the preference gives way to
  // expanded memory. The flags are copied during the child because both are cleared when the
  // medium is released.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SwapConfig.emsBeforeXms = c.emsBeforeXms;
    FakeXms driver(c.xmsFree);
    InstallXmsDriver(&driver);
    bool emsHeld = false, xmsHeld = false;
    SetChildStartedObserver([&] {
      emsHeld = SwapEngine.emsInUse;
      xmsHeld = SwapEngine.xmsInUse;
    });
    EXPECT_EQ(Shell(), 0);
    EXPECT_EQ(emsHeld, c.wantEms);
    EXPECT_EQ(xmsHeld, !c.wantEms);
  }
}

}  // namespace
