// Starting child programs: arguments, environment, the start errors DOS gives, the interrupt
// keys while they run, and the raw output to standard error.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "platform/dos/child_process.h"
#include "support/child_tools.h"
#include "support/temp_dir.h"

namespace {

// Each test starts with Ctrl-C and Ctrl-\ at their defaults, as a background job of a
// non-interactive shell does not get them, and ends with them as it found them.
class ChildProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    sigaction(SIGINT, &byDefault, &foundInt);
    sigaction(SIGQUIT, &byDefault, &foundQuit);
  }
  void TearDown() override {
    SetChildStartedObserver({});
    sigaction(SIGINT, &foundInt, nullptr);
    sigaction(SIGQUIT, &foundQuit, nullptr);
  }
  TempDir dir;
  struct sigaction foundInt {}, foundQuit {};
};

// A handler of the test's own, so that giving back "the handler before" is seen to be exact.
void TestHandler(int) {}

// The signals a process ignores, from its /proc status line "SigIgn:" (as a shell prints it).
constexpr const char* PrintIgnored = "grep SigIgn /proc/$$/status | cut -f2";
// Bit n - 1 of the mask stands for signal n. SIGINT is 2 and gives 0x2, SIGQUIT is 3 and gives
// 0x4.
constexpr unsigned long SigintBit = 1ul << (SIGINT - 1);
constexpr unsigned long SigquitBit = 1ul << (SIGQUIT - 1);

TEST_F(ChildProcessTest, RunsTheProgramWithItsArgumentsAndTheEditorsEnvironment) {
  ScopedEnv mark("VELMOR_CHILD_MARK", "seen");
  // The script writes beside itself by way of $0, so the result lands in the temporary directory
  // whatever the current directory is. The brackets and the count in $# show that "two words"
  // arrives as one argument.
  std::string script = WriteScript(dir.File("child.sh"), "echo \"$# [$1] [$2] $VELMOR_CHILD_MARK\" > \"$(dirname \"$0\")/out\"\nexit 7");
  EXPECT_EQ(RunChildProgram(script, {"one", "two words"}), 0);  // its own exit code is not the result
  EXPECT_EQ(dir.Read("out"), "2 [one] [two words] seen\n");
}

TEST_F(ChildProcessTest, AProgramThatCannotStartGivesDosErrorCodes) {
  dir.Write("plain.txt", "not a program");
  // The literal is split after \x7f because a hex escape takes in as many hex digits as follow,
  // and the E of "ELF" is one.
  dir.Write("garbage", std::string("\x7f" "ELF\x01\x02 broken", 14));
  // With execute permission the start gets as far as the file's format. Without it the case would
  // end in 5, as plain.txt does, and never reach 11.
  chmod(dir.File("garbage").c_str(), 0755);
  dir.MakeDir("folder");
  // A missing directory gives 2 just like a missing file, since the system reports both as not
  // existing. Only a path that goes through a plain file gives 3.
  struct Case {
    const char* what;
    std::string path;
    int want;
  } cases[] = {
      {"no such file", dir.File("missing"), 2},
      {"no such directory", dir.File("nowhere/prog"), 2},
      {"a component that is a file", dir.File("plain.txt/prog"), 3},
      {"no execute permission", dir.File("plain.txt"), 5},
      {"a directory", dir.File("folder"), 5},
      {"not a program format", dir.File("garbage"), 11},
      {"an empty path", "", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(RunChildProgram(c.path, {}), c.want);
  }
}

TEST_F(ChildProcessTest, TheObserverRunsWhileTheChildIsAlive) {
  // The child blocks until the observer writes to its pipe, so the observer must run before
  // the child can end.
  std::string fifo = dir.File("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string script = WriteScript(dir.File("wait.sh"), "read line < \"$1\"; echo \"$line\" > \"$1.got\"");
  int calls = 0;
  SetChildStartedObserver([&] {
    ++calls;
    // Opening a fifo for writing blocks until some process opens it for reading, and here that is
    // the child. If the observer ran only after the child had ended, neither side could go on.
    int fd = open(fifo.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "go\n", 3), 3);
    close(fd);
  });
  EXPECT_EQ(RunChildProgram(script, {fifo}), 0);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(dir.Read("fifo.got"), "go\n");
  SetChildStartedObserver({});
  EXPECT_EQ(RunChildProgram(dir.File("missing"), {}), 2);
  EXPECT_EQ(calls, 1) << "no observer call for a child that never started";
}

TEST_F(ChildProcessTest, InterruptKeysAreIgnoredMeanwhileAndTheOldHandlersComeBack) {
  struct sigaction own {}, before {}, during {}, after {};
  own.sa_handler = TestHandler;
  sigemptyset(&own.sa_mask);
  sigaction(SIGINT, &own, &before);
  sigaction(SIGQUIT, &own, nullptr);
  // The child itself reports which signals it ignores, because the parent cannot see what was set
  // between fork and exec.
  std::string script = WriteScript(dir.File("ignored.sh"), std::string(PrintIgnored) + " > \"$1\"");
  {
    // The block sets how long the keys are ignored. Leaving it destroys the guard, which must put
    // back TestHandler and not merely the default action.
    InterruptKeysIgnored ignoring;
    sigaction(SIGINT, nullptr, &during);
    EXPECT_EQ(during.sa_handler, SIG_IGN);
    ASSERT_EQ(RunChildProgram(script, {dir.File("mask")}), 0);
  }
  unsigned long childIgnores = std::stoul(dir.Read("mask"), nullptr, 16);
  // Ignored signals stay ignored across exec, while handlers fall back to the default. The child
  // would therefore inherit the guard's setting unless it is undone before the program starts.
  EXPECT_EQ(childIgnores & (SigintBit | SigquitBit), 0u) << "the child gets Ctrl-C and Ctrl-\\ as usual";
  sigaction(SIGINT, nullptr, &after);
  EXPECT_EQ(after.sa_handler, TestHandler);
  sigaction(SIGQUIT, nullptr, &after);
  EXPECT_EQ(after.sa_handler, TestHandler);
  sigaction(SIGINT, &before, nullptr);
  sigaction(SIGQUIT, &before, nullptr);
}

TEST_F(ChildProcessTest, KeysTheEditorItselfIgnoredStayIgnoredForTheChild) {
  struct sigaction ignore {}, before {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &before);
  std::string script = WriteScript(dir.File("ignored.sh"), std::string(PrintIgnored) + " > \"$1\"");
  {
    InterruptKeysIgnored ignoring;
    ASSERT_EQ(RunChildProgram(script, {dir.File("mask")}), 0);
  }
  unsigned long childIgnores = std::stoul(dir.Read("mask"), nullptr, 16);
  // SIGINT was ignored before the guard existed, so the child must still ignore it. SIGQUIT was
  // not, so its bit has to be clear: the child gets the earlier state of each signal, not one
  // fixed default.
  EXPECT_NE(childIgnores & SigintBit, 0u);
  EXPECT_EQ(childIgnores & SigquitBit, 0u);
  sigaction(SIGINT, &before, nullptr);
}

TEST_F(ChildProcessTest, StandardErrorGetsTheBytesAsTheyAre) {
  StderrCapture capture;
  // Passed as a plain literal, the text ends at its first null, so "b" is not written. The next
  // call gives its length explicitly, and there the null goes out as a byte like the others.
  WriteStandardError("a\r\n\0b");
  WriteStandardError(std::string_view("\0z", 2));
  EXPECT_EQ(capture.Take(), std::string("a\r\n", 3) + std::string("\0z", 2));
}

TEST_F(ChildProcessTest, EnvironmentValuesOfSetAndUnsetVariables) {
  ScopedEnv set("VELMOR_SET", "value");
  ScopedEnv unset("VELMOR_UNSET", std::nullopt);
  EXPECT_EQ(EnvironmentValue("VELMOR_SET"), "value");
  // An unset variable reads as the empty string, so a caller cannot tell it from one that is set
  // to nothing.
  EXPECT_EQ(EnvironmentValue("VELMOR_UNSET"), "");
}

}  // namespace
