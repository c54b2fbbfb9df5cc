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
#include <iterator>

#include "platform/base/fd_write.h"

namespace {

// The signals after which the terminal is given back before the program ends.
constexpr int EndingSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL, SIGSYS};
constexpr int HandledSignals[] = {SIGTERM, SIGHUP, SIGINT,  SIGQUIT, SIGSEGV, SIGBUS, SIGABRT,
                                  SIGFPE,  SIGILL, SIGSYS,  SIGTSTP, SIGCONT, SIGWINCH};
constexpr int SignalCount = static_cast<int>(std::size(HandledSignals));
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
  struct sigaction previous[SignalCount] = {};
};
Saved saved;
bool taken = false;
volatile sig_atomic_t modesEntered = 0;
volatile sig_atomic_t bytesIndex = 0;
volatile sig_atomic_t resized = 0;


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

// Ending signals: give the terminal back, then end the way the signal does by default.
void OnEndingSignal(int sig) {
  RestoreNow();
  signal(sig, SIG_DFL);
  raise(sig);
}

// Ctrl-Z from another program (SIGTSTP): give the terminal back while stopped, take it again on
// continuing, and have the screen repainted.
void OnStop(int sig) {
  int saveErrno = errno;
  bool wasEntered = modesEntered;
  RestoreNow();
  signal(sig, SIG_DFL);
  raise(sig);  // stops here until SIGCONT
  struct sigaction again{};
  sigaction(sig, nullptr, &again);
  again.sa_handler = OnStop;
  sigaction(sig, &again, nullptr);
  if (wasEntered) ReenterNow();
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

// Copies bytes into a fixed buffer; they must fit.
std::size_t CopyBytes(char* to, std::string_view bytes) {
  std::size_t n = std::min(bytes.size(), MaxBytes);
  std::memcpy(to, bytes.data(), n);
  return n;
}

// exit() without the destructor (a call of exit anywhere) still gives the terminal back.
void RestoreAtExit() { RestoreNow(); }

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

  for (int i = 0; i < SignalCount; ++i) {
    struct sigaction sa{};
    sigemptyset(&sa.sa_mask);
    int sig = HandledSignals[i];
    bool ending = std::find(std::begin(EndingSignals), std::end(EndingSignals), sig) != std::end(EndingSignals);
    sa.sa_handler = ending ? OnEndingSignal : sig == SIGTSTP ? OnStop : OnResize;
    sa.sa_flags = sig == SIGWINCH || sig == SIGCONT ? SA_RESTART : 0;
    sigaction(sig, &sa, &saved.previous[i]);
  }
  static bool atExitRegistered = false;
  if (!atExitRegistered) std::atexit(RestoreAtExit);
  atExitRegistered = true;
  taken = true;
  resized = 0;
  return std::unique_ptr<TerminalModes>(new TerminalModes);
}

TerminalModes::~TerminalModes() {
  Leave();
  for (int i = 0; i < SignalCount; ++i) sigaction(HandledSignals[i], &saved.previous[i], nullptr);
  close(saved.wake[0]);
  close(saved.wake[1]);
  saved.wake[0] = saved.wake[1] = -1;
  saved.in = saved.out = -1;
  taken = false;
}

void TerminalModes::Enter(std::string_view setup, std::string_view undo) {
  SetBytes(setup, undo);
  tcsetattr(saved.in, TCSANOW, &saved.raw);
  modesEntered = 1;
  WriteAll(saved.out, setup);
}

void TerminalModes::SetBytes(std::string_view setup, std::string_view undo) {
  int next = 1 - bytesIndex;
  saved.setupLength[next] = CopyBytes(saved.setup[next], setup);
  saved.undoLength[next] = CopyBytes(saved.undo[next], undo);
  bytesIndex = next;
}

void TerminalModes::Leave() { RestoreNow(); }

bool TerminalModes::entered() const { return modesEntered != 0; }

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
  signal(SIGHUP, SIG_DFL);
  raise(SIGHUP);
  _exit(128 + SIGHUP);
}
