#include "platform/terminal/terminal_modes.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "platform/base/fd_write.h"
#include "platform/base/process_signals.h"

namespace {

constexpr std::size_t MaxBytes = 512;

// Program-wide because the signal handlers reach it; only async-signal-safe calls touch it there.
struct Saved {
  int in = -1, out = -1;
  termios original{}, raw{};
  // Two copies of the set-up and undo bytes; the handlers use the one bytesIndex names.
  char setup[2][MaxBytes] = {};
  std::size_t setupLength[2] = {0, 0};
  char undo[2][MaxBytes] = {};
  std::size_t undoLength[2] = {0, 0};
  int wake[2] = {-1, -1};
  // The handlers in force before Take, for every signal it took over.
  struct sigaction previous[NSIG] = {};
  bool installed[NSIG] = {};
  // What every handler holds back while it runs: the ending signals and SIGTSTP.
  sigset_t handlerMask{};
  // The program's process group had the terminal's foreground when the modes were last left.
  bool hadForeground = false;
};
Saved saved;
bool taken = false;
volatile sig_atomic_t modesEntered = 0;
volatile sig_atomic_t bytesIndex = 0;
volatile sig_atomic_t resized = 0;
volatile sig_atomic_t continued = 0;

// Gives the terminal back: the undo bytes, then the original modes. Async-signal-safe.
void RestoreNow() {
  if (!modesEntered) return;
  modesEntered = 0;
  int i = bytesIndex;
  RawWrite(saved.out, saved.undo[i], saved.undoLength[i]);
  tcsetattr(saved.in, TCSANOW, &saved.original);
}

// Puts the program's modes on the terminal again. Async-signal-safe.
void ReenterNow() {
  tcsetattr(saved.in, TCSANOW, &saved.raw);
  int i = bytesIndex;
  RawWrite(saved.out, saved.setup[i], saved.setupLength[i]);
  modesEntered = 1;
}

// Wakes the input loop.
void Wake() {
  char c = 1;
  [[maybe_unused]] ssize_t n = write(saved.wake[1], &c, 1);
}

// Lets one signal through the mask (a handler runs with its own signal held).
void Unblock(int sig) {
  sigset_t one;
  sigemptyset(&one);
  sigaddset(&one, sig);
  sigprocmask(SIG_UNBLOCK, &one, nullptr);
}

// Ends the program the way the signal does by default. Async-signal-safe.
[[noreturn]] void DieBy(int sig) {
  signal(sig, SIG_DFL);
  Unblock(sig);
  raise(sig);
  _exit(128 + sig);  // a signal whose default action does not end the program
}

// A signal whose default ends the program: give the terminal back, do the work that must be done
// before the end, then end as the signal does by default.
void OnEndingSignal(int sig) {
  RestoreNow();
  RunEndingHooks(sig);
  DieBy(sig);
}

// Installs a handler; every ending signal and SIGTSTP wait while it runs. Async-signal-safe.
void Install(int sig, void (*handler)(int), int flags) {
  struct sigaction sa{};
  sa.sa_mask = saved.handlerMask;
  sa.sa_handler = handler;
  sa.sa_flags = flags;
  struct sigaction before{};
  sigaction(sig, &sa, &before);
  if (!saved.installed[sig]) saved.previous[sig] = before;
  saved.installed[sig] = true;
}

// SIGTSTP from another program (kill -TSTP, a job-control shell): give the terminal back, stop as
// the default action does, and on continuing take the terminal again and have everything
// repainted. In a process group that no shell controls (an orphaned one) the stop is not made, as
// the kernel discards it; the program then simply goes on.
void OnStop(int sig) {
  int saveErrno = errno;
  bool wasEntered = modesEntered;
  RestoreNow();
  // The signal is held while its handler runs: let it through for the stop, hold it again
  // before the handler goes back in.
  signal(sig, SIG_DFL);
  Unblock(sig);
  raise(sig);  // stopped here until SIGCONT
  sigset_t one;
  sigemptyset(&one);
  sigaddset(&one, sig);
  sigprocmask(SIG_BLOCK, &one, nullptr);
  Install(sig, OnStop, SA_RESTART);
  if (wasEntered) ReenterNow();
  continued = wasEntered;
  resized = 1;
  Wake();
  errno = saveErrno;
}

// SIGWINCH and SIGCONT: the screen must be checked and repainted.
void OnResize(int) {
  int saveErrno = errno;
  if (saved.in >= 0 && modesEntered) tcsetattr(saved.in, TCSANOW, &saved.raw);
  resized = 1;
  Wake();
  errno = saveErrno;
}

// True when the signal's handler is SIG_IGN: a program started with a signal ignored (nohup,
// a shell without job control) keeps it ignored.
bool IgnoredNow(int sig) {
  struct sigaction now{};
  sigaction(sig, nullptr, &now);
  return !(now.sa_flags & SA_SIGINFO) && now.sa_handler == SIG_IGN;
}

// Copies bytes into a fixed buffer; they must fit.
std::size_t CopyBytes(char* to, std::string_view bytes) {
  std::size_t n = std::min(bytes.size(), MaxBytes);
  std::memcpy(to, bytes.data(), n);
  return n;
}

// exit() without the destructor (a call of exit anywhere) still gives the terminal back.
void RestoreAtExit() { RestoreNow(); }

// Takes the terminal's foreground back for the program's process group, as a shell does for
// its job: a child that made itself the foreground and ended without giving it back (killed)
// would leave every read and mode change of the program failing or stopping it.
void TakeForegroundBack() {
  if (!saved.hadForeground || tcgetpgrp(saved.in) == getpgrp()) return;
  // A process outside the foreground that changes it is sent SIGTTOU unless it holds that signal.
  sigset_t ttou, before;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  sigprocmask(SIG_BLOCK, &ttou, &before);
  tcsetpgrp(saved.in, getpgrp());
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

}  // namespace

std::unique_ptr<TerminalModes> TerminalModes::Take(int in, int out, std::string& error) {
  if (taken) {
    error = "the terminal is already in use";
    return nullptr;
  }
  if (!isatty(in) || !isatty(out)) {
    error = "standard input and output must be a terminal";
    return nullptr;
  }
  if (tcgetattr(in, &saved.original) != 0) {
    error = std::string("cannot read the terminal's modes: ") + std::strerror(errno);
    return nullptr;
  }
  if (pipe2(saved.wake, O_CLOEXEC | O_NONBLOCK) != 0) {
    error = std::string("cannot create a pipe: ") + std::strerror(errno);
    return nullptr;
  }
  saved.in = in;
  saved.out = out;
  saved.raw = saved.original;
  saved.raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
  saved.raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  saved.raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  saved.raw.c_cflag = (saved.raw.c_cflag & ~static_cast<tcflag_t>(CSIZE | PARENB)) | CS8;
  saved.raw.c_cc[VMIN] = 1;
  saved.raw.c_cc[VTIME] = 0;

  saved.handlerMask = EndingSignalSet();
  sigaddset(&saved.handlerMask, SIGTSTP);
  for (int sig : SignalsEndingByDefault())
    if (!IgnoredNow(sig)) Install(sig, OnEndingSignal, 0);
  Install(SIGTSTP, OnStop, SA_RESTART);
  Install(SIGCONT, OnResize, SA_RESTART);
  Install(SIGWINCH, OnResize, SA_RESTART);
  static bool atExitRegistered = false;
  if (!atExitRegistered) std::atexit(RestoreAtExit);
  atExitRegistered = true;
  taken = true;
  resized = 0;
  return std::unique_ptr<TerminalModes>(new TerminalModes);
}

TerminalModes::~TerminalModes() {
  Leave();
  for (int sig = 1; sig < NSIG; ++sig) {
    if (saved.installed[sig]) sigaction(sig, &saved.previous[sig], nullptr);
    saved.installed[sig] = false;
  }
  close(saved.wake[0]);
  close(saved.wake[1]);
  saved.wake[0] = saved.wake[1] = -1;
  saved.in = saved.out = -1;
  taken = false;
}

void TerminalModes::Enter(std::string_view setup, std::string_view undo, std::string_view first) {
  SetBytes(setup, undo);
  TakeForegroundBack();
  saved.hadForeground = false;
  tcsetattr(saved.in, TCSANOW, &saved.raw);
  modesEntered = 1;
  WriteAll(saved.out, first);
  WriteAll(saved.out, setup);
}

void TerminalModes::SetBytes(std::string_view setup, std::string_view undo) {
  int next = 1 - bytesIndex;
  saved.setupLength[next] = CopyBytes(saved.setup[next], setup);
  saved.undoLength[next] = CopyBytes(saved.undo[next], undo);
  bytesIndex = next;
}

void TerminalModes::Leave() {
  if (modesEntered) saved.hadForeground = tcgetpgrp(saved.in) == getpgrp();
  RestoreNow();
}

bool TerminalModes::entered() const { return modesEntered != 0; }

bool TerminalModes::TakeContinued() {
  if (!continued) return false;
  continued = 0;
  return true;
}

bool TerminalModes::TakeResize() {
  if (!resized) return false;
  resized = 0;
  return true;
}

int TerminalModes::WakeFd() const { return saved.wake[0]; }

void TerminalModes::DrainWake() {
  char buf[64];
  while (read(saved.wake[0], buf, sizeof buf) > 0) {
  }
}

void TerminalModes::Hangup() {
  RestoreNow();
  RunEndingHooks(SIGHUP);
  DieBy(SIGHUP);
}
