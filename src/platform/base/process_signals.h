// What the program does with signals for the whole process: which signals end it by default
// (the terminal is given back before they do), the work that must still be done when one of
// them ends it, and the write signals it sets aside.
#pragma once
#include <csignal>
#include <vector>

// Every signal whose default action ends the process, with or without a core dump (SIGKILL
// excepted, which no program can catch): the standard ones and the real-time ones.
std::vector<int> SignalsEndingByDefault();
// The same signals as a set, for blocking them all at once (makes no allocation).
sigset_t EndingSignalSet();

// Work to do when a signal is about to end the program, after the terminal has been given back
// and before the process dies. Hooks are called from a signal handler: each may use only
// async-signal-safe calls, and gets the signal's number.
using EndingHook = void (*)(int signal);
// Adds a hook (a few can be held); false when there is no room. A hook added twice runs once.
bool AddEndingHook(EndingHook hook);
void RemoveEndingHook(EndingHook hook);
// Runs the hooks in the order they were added. Async-signal-safe.
void RunEndingHooks(int signal);

// For a program without a terminal to give back (the command line's conversions): from now on
// every signal that ends the program by default runs the ending hooks first and then ends it as
// it would have ended. A signal the program was started with ignored (nohup) stays ignored.
void RunEndingHooksOnEndingSignals();

// Keeps the ending signals away for a scope: one that comes meanwhile waits and acts when the
// scope ends. For the short steps that must not be cut in two (a temporary file made and
// recorded, a rename and the record cleared).
class EndingSignalsHeld {
 public:
  EndingSignalsHeld();
  ~EndingSignalsHeld();
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

// Keeps the ending signals away for the rest of the program's life: for its last steps, once
// the terminal is given back, so a Ctrl-C typed meanwhile cannot turn a clean exit into a kill.
void HoldEndingSignalsToTheEnd();

// SIGPIPE and SIGXFSZ ignored from now on, so that a write to a closed pipe or past the limit on
// file sizes fails (EPIPE, EFBIG) and is reported as a failed write instead of ending the program.
void IgnoreWriteSignals();
// In a child between fork and exec: the write signals as the program found them, so the
// programs it starts get them as it got them. Async-signal-safe.
void GiveBackWriteSignals();
