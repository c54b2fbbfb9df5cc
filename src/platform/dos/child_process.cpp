#include "platform/dos/child_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "platform/dos/dos_files.h"
#include "platform/base/fd_write.h"
#include "platform/base/process_signals.h"

namespace {

std::function<void()> childStarted;

// The child program running now (0 for none), for the ending path.
volatile pid_t runningChild = 0;

// When a signal ends the program while a child runs: the child is hung up, as a terminal that
// goes away hangs up its programs (a shell passes it on to its jobs), given a moment to end, and
// killed if it has not. Only async-signal-safe calls.
void HangUpChild(int) {
  const pid_t child = runningChild;
  if (child <= 0) return;
  kill(child, SIGHUP);
  kill(child, SIGCONT);  // a stopped child could not act on the hangup
  const timespec pause{0, 20 * 1000 * 1000};
  for (int i = 0; i < 25; ++i) {  // half a second
    if (waitpid(child, nullptr, WNOHANG) != 0) return;
    nanosleep(&pause, nullptr);
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
}

// While the program ignores the interrupt keys: whether each was ignored already before, so
// that the child gets them as the program itself got them.
bool interruptKeysHeld = false;
bool interruptWasIgnored = false;
bool quitWasIgnored = false;

// True when a saved action ignores its signal.
bool Ignores(const struct sigaction& action) {
  return !(action.sa_flags & SA_SIGINFO) && action.sa_handler == SIG_IGN;
}

// The DOS error code of a failed start: DOS's own codes for a file that is no program and an
// environment that is too large, the usual mapping otherwise.
int StartError(int err) {
  switch (err) {
    case ENOEXEC: return 11;  // invalid format
    case E2BIG: return 10;    // invalid environment
    case EAGAIN: return DosError::NotEnoughMemory;
    default: return DosErrorFromErrno(err);
  }
}

// In the child, before exec: the interrupt keys act on it as they did on the editor at start.
// Only async-signal-safe calls.
void GiveChildItsInterruptKeys() {
  if (!interruptKeysHeld) return;
  signal(SIGINT, interruptWasIgnored ? SIG_IGN : SIG_DFL);
  signal(SIGQUIT, quitWasIgnored ? SIG_IGN : SIG_DFL);
}

// Waits for the child to end, through interruptions by signals.
void WaitForChild(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

// Reads the child's report of a failed exec: 0 when exec succeeded (the pipe closed empty).
int ReadStartReport(int fd) {
  int err = 0;
  ssize_t n;
  do {
    n = read(fd, &err, sizeof err);
  } while (n < 0 && errno == EINTR);
  return n == static_cast<ssize_t>(sizeof err) ? err : 0;
}

}  // namespace

std::string EnvironmentValue(std::string_view name) {
  const char* value = std::getenv(std::string(name).c_str());
  return value ? value : "";
}

int RunChildProgram(const std::string& path, const std::vector<std::string>& args) {
  std::vector<std::string> words{path};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return StartError(errno);
  pid_t pid = fork();
  if (pid < 0) {
    int err = errno;
    close(report[0]);
    close(report[1]);
    return StartError(err == EAGAIN ? ENOMEM : err);
  }
  if (pid == 0) {
    close(report[0]);
    GiveChildItsInterruptKeys();
    GiveBackWriteSignals();
    execv(argv[0], argv.data());
    int err = errno;
    [[maybe_unused]] ssize_t n = write(report[1], &err, sizeof err);
    _exit(127);
  }
  close(report[1]);
  AddEndingHook(HangUpChild);
  runningChild = pid;
  int err = ReadStartReport(report[0]);
  close(report[0]);
  if (err == 0 && childStarted) childStarted();
  WaitForChild(pid);
  runningChild = 0;
  return err == 0 ? 0 : StartError(err);
}

void SetChildStartedObserver(std::function<void()> observer) { childStarted = std::move(observer); }

InterruptKeysIgnored::InterruptKeysIgnored() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &previousInterrupt_);
  sigaction(SIGQUIT, &ignore, &previousQuit_);
  interruptWasIgnored = Ignores(previousInterrupt_);
  quitWasIgnored = Ignores(previousQuit_);
  interruptKeysHeld = true;
}

InterruptKeysIgnored::~InterruptKeysIgnored() {
  sigaction(SIGINT, &previousInterrupt_, nullptr);
  sigaction(SIGQUIT, &previousQuit_, nullptr);
  interruptKeysHeld = interruptWasIgnored = quitWasIgnored = false;
}

void WriteStandardError(std::string_view bytes) { WriteAll(STDERR_FILENO, bytes); }
