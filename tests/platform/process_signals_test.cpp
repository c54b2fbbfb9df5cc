// The process-wide signal rules: the list of signals that end a program by default checked
// against what the kernel does, the ending hooks, the write signals and what children get of them.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/base/process_signals.h"
#include "platform/dos/child_process.h"
#include "support/child_tools.h"
#include "support/temp_dir.h"

namespace {

// What a signal with its default action does to a child that raises it.
enum class Effect { Ends, Stops, Nothing };

Effect DefaultEffect(int sig) {
  pid_t pid = fork();
  if (pid == 0) {
    signal(sig, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    raise(sig);
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, WUNTRACED);
  if (WIFSTOPPED(status)) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return Effect::Stops;
  }
  return WIFSIGNALED(status) && WTERMSIG(status) == sig ? Effect::Ends : Effect::Nothing;
}

TEST(ProcessSignalsTest, TheEndingSignalsAreExactlyThoseTheKernelEndsAProgramWith) {
  const std::vector<int> listed = SignalsEndingByDefault();
  const sigset_t set = EndingSignalSet();
  for (int sig = 1; sig <= SIGRTMAX; ++sig) {
    if (sig == SIGKILL || sig == SIGSTOP || (sig > SIGSYS && sig < SIGRTMIN)) continue;
    SCOPED_TRACE(std::to_string(sig) + " " + strsignal(sig));
    const bool ends = DefaultEffect(sig) == Effect::Ends;
    EXPECT_EQ(std::count(listed.begin(), listed.end(), sig), ends ? 1 : 0);
    EXPECT_EQ(sigismember(&set, sig) == 1, ends);
  }
}

// Hooks that note the order they ran in.
std::string ran;
void HookA(int sig) { ran += "a" + std::to_string(sig); }
void HookB(int sig) { ran += "b" + std::to_string(sig); }

TEST(ProcessSignalsTest, EndingHooksRunInTheOrderAddedOnceEachUntilRemoved) {
  ran.clear();
  ASSERT_TRUE(AddEndingHook(HookA));
  ASSERT_TRUE(AddEndingHook(HookB));
  ASSERT_TRUE(AddEndingHook(HookA));
  RunEndingHooks(SIGTERM);
  EXPECT_EQ(ran, "a15b15");
  RemoveEndingHook(HookA);
  RunEndingHooks(SIGHUP);
  EXPECT_EQ(ran, "a15b15b1");
  RemoveEndingHook(HookB);
  RunEndingHooks(SIGHUP);
  EXPECT_EQ(ran, "a15b15b1");
}

// A file a child process writes to show how far it came.
std::string markPath;
void Mark(const char* text) { std::ofstream(markPath) << text; }

TEST(ProcessSignalsTest, HeldEndingSignalsActWhenTheScopeEnds) {
  TempDir dir;
  markPath = dir.File("mark");
  int code = RunInChildProcess([]() -> int {
    {
      EndingSignalsHeld held;
      raise(SIGTERM);
      Mark("inside");
    }
    Mark("after");
    return 0;
  });
  EXPECT_EQ(code, -1) << "ended by the held signal";
  EXPECT_NE(ReadHostFile(markPath).find("inside"), std::string::npos) << "not while it was held";
}

// The last steps of an exit: an ending signal that comes once they have begun never ends the
// program, which exits with its own status.
int lateSignal = 0;

TEST(ProcessSignalsTest, EndingSignalsHeldToTheEndLeaveTheExitStatus) {
  for (int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(sig));
    lateSignal = sig;
    int code = RunInChildProcess([]() -> int {
      signal(lateSignal, SIG_DFL);
      HoldEndingSignalsToTheEnd();
      raise(lateSignal);
      return 3;
    });
    EXPECT_EQ(code, 3);
  }
}

TEST(ProcessSignalsTest, WriteSignalsAreIgnoredHereAndDefaultInChildren) {
  // In a child: ignore them, then ask a grandchild program what it got.
  TempDir dir;
  const std::string report = dir.File("report");
  const std::string script =
      WriteScript(dir.File("ask.sh"), "grep -E '^SigIgn' /proc/$$/status > " + report);
  static std::string scriptPath;
  scriptPath = script;
  int code = RunInChildProcess([]() -> int {
    IgnoreWriteSignals();
    struct sigaction now {};
    sigaction(SIGPIPE, nullptr, &now);
    if (now.sa_handler != SIG_IGN) return 2;
    sigaction(SIGXFSZ, nullptr, &now);
    if (now.sa_handler != SIG_IGN) return 3;
    return RunChildProgram(scriptPath, {}) == 0 ? 0 : 4;
  });
  ASSERT_EQ(code, 0);
  const std::string line = ReadHostFile(report);
  ASSERT_EQ(line.rfind("SigIgn:", 0), 0u) << line;
  const unsigned long long ignored = std::stoull(line.substr(7), nullptr, 16);
  EXPECT_EQ(ignored & (1ull << (SIGPIPE - 1)), 0u) << "the child program gets SIGPIPE as the program found it";
  EXPECT_EQ(ignored & (1ull << (SIGXFSZ - 1)), 0u);
}

}  // namespace

namespace {

// The descriptor a child's ending hook reports on.
int hookReport = -1;
void ReportingHook(int sig) {
  const char c = static_cast<char>(sig);
  [[maybe_unused]] ssize_t n = write(hookReport, &c, 1);
}

// A program without a terminal that asks for the ending hooks on the ending signals: each of a
// table of signals runs the hooks, and the program still ends by that very signal; a signal it
// was started with ignored (nohup) stays ignored.
TEST(ProcessSignalsTest, WithoutATerminalEveryEndingSignalRunsTheHooksAndEndsTheProgramAsBefore) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM, SIGSEGV, SIGRTMIN + 2}) {
    SCOPED_TRACE(strsignal(sig));
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t pid = fork();
    if (pid == 0) {
      close(report[0]);
      hookReport = report[1];
      signal(sig, SIG_DFL);  // not ignored as a background job's SIGINT and SIGQUIT are
      AddEndingHook(ReportingHook);
      RunEndingHooksOnEndingSignals();
      raise(sig);
      _exit(0);
    }
    close(report[1]);
    char got = 0;
    const ssize_t n = read(report[0], &got, 1);
    close(report[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_EQ(n, 1) << "the hook did not run";
    EXPECT_EQ(got, static_cast<char>(sig));
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << "status " << status;
  }
  const pid_t pid = fork();
  if (pid == 0) {
    signal(SIGHUP, SIG_IGN);
    RunEndingHooksOnEndingSignals();
    raise(SIGHUP);
    _exit(7);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 7) << "an ignored SIGHUP ended the program";
}

}  // namespace
