#include "platform/base/process_signals.h"

#include <unistd.h>

#include <atomic>
#include <iterator>

namespace {

// The standard signals whose default action is to terminate the process or dump core (signal(7)).
constexpr int StandardEndingSignals[] = {
    SIGHUP,  SIGINT,    SIGQUIT, SIGILL,  SIGTRAP,   SIGABRT, SIGBUS,  SIGFPE, SIGUSR1, SIGSEGV, SIGUSR2,
    SIGPIPE, SIGALRM,   SIGTERM, SIGSTKFLT, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO, SIGPWR, SIGSYS,
};

constexpr int HookSlots = 8;
std::atomic<EndingHook> hooks[HookSlots];
static_assert(std::atomic<EndingHook>::is_always_lock_free, "hooks are read inside signal handlers");

// The write signals and whether each was ignored when the program set them aside.
constexpr int WriteSignals[] = {SIGPIPE, SIGXFSZ};
volatile sig_atomic_t writeSignalsSetAside = 0;
volatile sig_atomic_t writeSignalWasIgnored[std::size(WriteSignals)] = {};

// An ending signal for a program without a terminal: the hooks, then the end the signal's default
// action makes. Async-signal-safe.
void EndAfterHooks(int sig) {
  RunEndingHooks(sig);
  signal(sig, SIG_DFL);
  sigset_t one;
  sigemptyset(&one);
  sigaddset(&one, sig);
  sigprocmask(SIG_UNBLOCK, &one, nullptr);
  raise(sig);
  _exit(128 + sig);  // not reached: the default action ends the program
}

}  // namespace

std::vector<int> SignalsEndingByDefault() {
  std::vector<int> signals(std::begin(StandardEndingSignals), std::end(StandardEndingSignals));
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) signals.push_back(sig);
  return signals;
}

sigset_t EndingSignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : StandardEndingSignals) sigaddset(&set, sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) sigaddset(&set, sig);
  return set;
}

bool AddEndingHook(EndingHook hook) {
  for (auto& slot : hooks)
    if (slot.load() == hook) return true;
  for (auto& slot : hooks) {
    EndingHook empty = nullptr;
    if (slot.compare_exchange_strong(empty, hook)) return true;
  }
  return false;
}

void RemoveEndingHook(EndingHook hook) {
  for (auto& slot : hooks) {
    EndingHook held = hook;
    slot.compare_exchange_strong(held, nullptr);
  }
}

void RunEndingHooks(int signal) {
  for (auto& slot : hooks)
    if (EndingHook hook = slot.load()) hook(signal);
}

void RunEndingHooksOnEndingSignals() {
  struct sigaction sa {};
  sa.sa_handler = EndAfterHooks;
  sa.sa_mask = EndingSignalSet();  // one hook run at a time, never cut into by another signal
  for (int sig : SignalsEndingByDefault()) {
    struct sigaction now {};
    sigaction(sig, nullptr, &now);
    if (!(now.sa_flags & SA_SIGINFO) && now.sa_handler == SIG_IGN) continue;
    sigaction(sig, &sa, nullptr);
  }
}

EndingSignalsHeld::EndingSignalsHeld() {
  sigset_t set = EndingSignalSet();
  sigprocmask(SIG_BLOCK, &set, &previous_);
}

EndingSignalsHeld::~EndingSignalsHeld() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

void HoldEndingSignalsToTheEnd() {
  sigset_t set = EndingSignalSet();
  sigprocmask(SIG_BLOCK, &set, nullptr);
}

void IgnoreWriteSignals() {
  struct sigaction ignore {}, before {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  for (std::size_t i = 0; i < std::size(WriteSignals); ++i) {
    sigaction(WriteSignals[i], &ignore, &before);
    if (!writeSignalsSetAside)
      writeSignalWasIgnored[i] = !(before.sa_flags & SA_SIGINFO) && before.sa_handler == SIG_IGN;
  }
  writeSignalsSetAside = 1;
}

void GiveBackWriteSignals() {
  if (!writeSignalsSetAside) return;
  for (std::size_t i = 0; i < std::size(WriteSignals); ++i)
    signal(WriteSignals[i], writeSignalWasIgnored[i] ? SIG_IGN : SIG_DFL);
}
