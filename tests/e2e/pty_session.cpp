/*
 * Runs a program as a forked child on a pseudo-terminal and plays the terminal's part for it.
 * Output read from the master side goes to the in-memory screen and to a log, and the answers the
 * screen gives to queries are sent back as input. There is no reader thread: output is taken in
 * only while a wait runs, so the screen stands still between waits. The waits share the closed
 * flag, and a status once collected is kept, which ends all further signalling of that process id.
 */
#include "e2e/pty_session.h"

#include <poll.h>
#include <pty.h>
#include <utmp.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

namespace {

// The safety bounds of every wait: a hung program fails its test instead of hanging it.
constexpr auto WaitBound = std::chrono::seconds(20);
// 64 MiB, or 67,108,864 bytes, counted over the whole session because the log is never cut.
constexpr std::size_t OutputBound = 64u << 20;

// An exit with 3 gives code 3 and signal 0; an end by SIGTERM gives code -1 and signal 15.
ExitStatus StatusOf(int raw) {
  ExitStatus s;
  if (WIFEXITED(raw)) s.code = WEXITSTATUS(raw);
  if (WIFSIGNALED(raw)) s.signal = WTERMSIG(raw);
  return s;
}

}  // namespace

PtySession::PtySession(const PtyOptions& options) : vt_(options.cols, options.rows) {
  vt_.Write(options.before);
  winsize ws{};
  ws.ws_col = static_cast<unsigned short>(options.cols);
  ws.ws_row = static_cast<unsigned short>(options.rows);
  std::vector<std::string> argv{options.program};
  argv.insert(argv.end(), options.args.begin(), options.args.end());
  int slave = -1;
  if (openpty(&master_, &slave, nullptr, nullptr, &ws) != 0) return;
  // Read before the fork, so the program cannot have changed the modes yet.
  tcgetattr(slave, &startModes_);
  pid_ = fork();
  if (pid_ == 0) {
    close(master_);
    // Starts a new session with the slave as controlling terminal and standard streams. Each setup
    // step that fails has its own exit code, 124 to 127, which WaitExit then reports.
    if (login_tty(slave) != 0) _exit(125);
    if (options.fileSizeLimit >= 0) {
      rlimit limit{static_cast<rlim_t>(options.fileSizeLimit), static_cast<rlim_t>(options.fileSizeLimit)};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(124);
    }
    if (!options.directory.empty() && chdir(options.directory.c_str()) != 0) _exit(126);
    setenv("TERM", options.term.c_str(), 1);
    if (options.colorTerm.empty()) unsetenv("COLORTERM");
    else setenv("COLORTERM", options.colorTerm.c_str(), 1);
    unsetenv("NO_COLOR");
    // These come after TERM, COLORTERM and NO_COLOR so that a test can override them; the removals
    // come last and win over both.
    for (const auto& [name, value] : options.env) setenv(name.c_str(), value.c_str(), 1);
    for (const std::string& name : options.unset) unsetenv(name.c_str());
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  // The parent must not keep this descriptor: while it is open, the master would never report that
  // the program's side closed.
  close(slave);
}

PtySession::~PtySession() {
  // Once a status is stored the process has been reaped and its id may belong to another process,
  // so nothing is killed.
  if (pid_ > 0 && !status_) {
    kill(pid_, SIGKILL);
    int raw;
    waitpid(pid_, &raw, 0);
  }
  if (master_ >= 0) close(master_);
}

void PtySession::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(master_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

bool PtySession::PumpOnce(int timeoutMs) {
  if (closed_) return false;
  pollfd p{master_, POLLIN, 0};
  // A timeout counts as still open; only a failed or empty read closes the session.
  if (poll(&p, 1, timeoutMs) <= 0) return true;
  char buf[65536];
  ssize_t n = read(master_, buf, sizeof buf);
  if (n > 0) {
    vt_.Write(std::string_view(buf, static_cast<std::size_t>(n)));
    output_.append(buf, static_cast<std::size_t>(n));
    std::string replies = vt_.TakeReplies();
    if (!replies.empty()) Send(replies);
    return true;
  }
  if (n < 0 && errno == EINTR) return true;
  closed_ = true;  // EIO: every descriptor of the terminal's program side is closed
  return false;
}

bool PtySession::WaitFor(const std::function<bool(const VirtualTerminal&)>& condition, std::string* what) {
  auto deadline = std::chrono::steady_clock::now() + WaitBound;
  // The condition is tested before closed_, so text that arrived with the program's last output
  // still counts.
  while (!condition(vt_)) {
    if (closed_) {
      if (what) *what = "the program ended";
      return false;
    }
    if (std::chrono::steady_clock::now() > deadline || output_.size() > OutputBound) {
      if (what) *what = "the safety bound passed";
      return false;
    }
    PumpOnce(100);
  }
  return true;
}

bool PtySession::WaitForText(std::string_view text) {
  std::string t(text);
  return WaitFor([&t](const VirtualTerminal& vt) { return vt.Contains(t); });
}

void PtySession::Resize(int cols, int rows) {
  winsize ws{};
  ws.ws_col = static_cast<unsigned short>(cols);
  ws.ws_row = static_cast<unsigned short>(rows);
  vt_.Resize(cols, rows);
  ioctl(master_, TIOCSWINSZ, &ws);
}

termios PtySession::Modes() const {
  // On a pseudo-terminal's master side the modes read are those of the program's side.
  termios t{};
  tcgetattr(master_, &t);
  return t;
}

void PtySession::Kill(int signal) {
  if (pid_ > 0 && !status_) kill(pid_, signal);
}

std::optional<ExitStatus> PtySession::WaitExit() {
  if (status_) return status_;
  auto deadline = std::chrono::steady_clock::now() + WaitBound;
  while (std::chrono::steady_clock::now() < deadline && output_.size() < OutputBound) {
    int raw;
    // Once the terminal's program side is closed the program is ending: wait for it.
    if (waitpid(pid_, &raw, closed_ ? 0 : WNOHANG) == pid_) {
      // The program ended: take in what it wrote last.
      for (pollfd p{master_, POLLIN, 0}; !closed_ && poll(&p, 1, 0) > 0;) PumpOnce(0);
      status_ = StatusOf(raw);
      return status_;
    }
    // Reading goes on during the wait, since a program blocked on a full terminal buffer would
    // never end.
    PumpOnce(100);
  }
  return std::nullopt;
}

std::string PtySession::Dump() const {
  std::string s = "screen ";
  s += std::to_string(vt_.cols());
  s += 'x';
  s += std::to_string(vt_.rows());
  s += ", cursor ";
  s += std::to_string(vt_.cursorX());
  s += ',';
  s += std::to_string(vt_.cursorY());
  s += ":\n";
  for (int y = 1; y <= vt_.rows(); ++y) {
    s += '|';
    s += vt_.Row(y);
    s += '\n';
  }
  return s;
}
