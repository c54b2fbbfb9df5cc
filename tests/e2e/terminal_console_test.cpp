// The terminal console on a real pseudo-terminal, driven through the probe program.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "e2e/pty_session.h"
#include "e2e/restore_expect.h"
#include "support/temp_dir.h"

namespace {

// Fills two rows of the main screen. The prompt with its blank is 8 characters long, so the cursor
// rests at column 9 of row 2, the place ExpectRestored checks.
constexpr const char* ShellText = "shell line one\r\nprompt$ ";

PtyOptions Probe() {
  PtyOptions o;
  o.program = TERM_PROBE_BINARY;
  o.before = ShellText;
  return o;
}

// Waits until the probe shows its title and is reading events.
void WaitReady(PtySession& s) {
  // The probe puts its event count on row 4 before each read, so 0 means that it has taken no
  // event yet.
  ASSERT_TRUE(s.WaitForText("events 0")) << s.Dump();
}

// The terminal shows the main screen as it was, with a visible cursor and no mouse reports.
void ExpectRestored(PtySession& s) { ExpectMainScreenBack(s, {"shell line one", "prompt$"}, 9, 2); }

TEST(TerminalConsole, RunsOnTheAlternateScreenAndGivesTheTerminalBackAtExit) {
  PtySession s(Probe());
  WaitReady(s);
  VirtualTerminal& vt = s.screen();
  EXPECT_TRUE(vt.altScreen());
  EXPECT_EQ(vt.mouseMode(), 2);  // drags only, never all motion
  EXPECT_EQ(vt.Text(3, 1, 5), "PROBE");
  EXPECT_EQ(vt.Cell(3, 1).fg.Rgb(), 0xFFFFFFu);
  EXPECT_EQ(vt.Cell(3, 1).bg.Rgb(), 0x0000AAu);
  EXPECT_EQ(vt.Text(10, 1, 5), "mouse");
  s.Send("q");
  auto status = s.WaitExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(status->code, 0);
  ExpectRestored(s);
}

// The probe returns 3 from main here, a code that can be mistaken neither for success nor for its
// own start failure, 2.
TEST(TerminalConsole, ExitCodeThroughNormalUnwindingRestoresTheTerminal) {
  PtySession s(Probe());
  WaitReady(s);
  s.Send("e");
  auto status = s.WaitExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(status->code, 3);
  ExpectRestored(s);
}

TEST(TerminalConsole, EndingSignalsRestoreTheTerminalAndEndTheProgramAsTheSignalDoes) {
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
    SCOPED_TRACE(sig);
    PtySession s(Probe());
    WaitReady(s);
    s.Kill(sig);
    auto status = s.WaitExit();
    ASSERT_TRUE(status.has_value());
    // A handler that restored the terminal and then called exit would leave signal at 0 and fail
    // here.
    EXPECT_EQ(status->signal, sig);
    ExpectRestored(s);
  }
}

TEST(TerminalConsole, EndingHooksRunOnceTheTerminalIsGivenBack) {
  TempDir dir;
  const std::string record = dir.File("hook");
  struct Case {
    const char* key;  // a key that crashes the probe, or "" for a signal from outside
    int signal;
  };
  for (Case c : {Case{"", SIGUSR1}, Case{"", SIGTERM}, Case{"", SIGRTMIN + 1}, Case{"s", SIGSEGV}}) {
    SCOPED_TRACE(c.signal);
    // The hook appends to its file, so a record left by the case before would spoil the exact
    // comparison below.
    std::remove(record.c_str());
    PtyOptions o = Probe();
    o.env = {{"PROBE_HOOK_FILE", record}};
    PtySession s(o);
    WaitReady(s);
    if (*c.key) s.Send(c.key);
    else s.Kill(c.signal);
    auto status = s.WaitExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(status->signal, c.signal);
    // For SIGTERM the file must hold just "15 cooked" and a newline. A hook run twice would add a
    // second line, and one run before the restore would write "raw".
    EXPECT_EQ(ReadHostFile(record), std::to_string(c.signal) + " cooked\n") << "once, after the restore";
    ExpectRestored(s);
  }
}

TEST(TerminalConsole, CrashesRestoreTheTerminal) {
  struct Crash {
    const char* key;
    int signal;
  };
  // Both signals are raised inside the probe, by raise and by abort, not sent from outside.
  for (Crash c : {Crash{"s", SIGSEGV}, Crash{"a", SIGABRT}}) {
    SCOPED_TRACE(c.key);
    PtySession s(Probe());
    WaitReady(s);
    s.Send(c.key);
    auto status = s.WaitExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(status->signal, c.signal);
    ExpectRestored(s);
  }
}

TEST(TerminalConsole, ControlKeysReachTheProgram) {
  PtySession s(Probe());
  WaitReady(s);
  // Ctrl-C, Ctrl-Z, Ctrl-S, Ctrl-Q, Ctrl-V: none of them signals, stops or is swallowed.
  s.Send("\x03\x1a\x13\x11\x16");
  // Five bytes must count as five events. Row 3 shows only the latest key, so the check after this
  // sees Ctrl-V: scan code 2F, character 16.
  ASSERT_TRUE(s.WaitForText("events 5")) << s.Dump();
  EXPECT_EQ(s.screen().Row(3), "key 2F16");
  s.Send("\r");
  // Enter keeps its character 0D; with the terminal's input translation on it would arrive as a
  // line feed, 0A.
  ASSERT_TRUE(s.WaitForText("key 1C0D")) << s.Dump();
}

TEST(TerminalConsole, SequencesAndTheEscTimeoutDecode) {
  PtySession s(Probe());
  WaitReady(s);
  // Ctrl-F1 as xterm sends it: the 5 is the modifier for Ctrl.
  s.Send("\x1b[1;5P");
  ASSERT_TRUE(s.WaitForText("key 5E00")) << s.Dump();
  s.Send("\x1b");  // a lone ESC becomes Esc once the timeout passes
  ASSERT_TRUE(s.WaitForText("key 011B")) << s.Dump();
  // Sent in one piece, ESC and a letter are Alt with that letter: the scan code of X and a zero
  // character.
  s.Send("\x1bx");
  ASSERT_TRUE(s.WaitForText("key 2D00")) << s.Dump();
  // The UTF-8 bytes of U+250C, a box corner, which is DA in code page 437. No scan code goes with
  // it.
  s.Send("\xe2\x94\x8c");
  ASSERT_TRUE(s.WaitForText("key 00DA")) << s.Dump();
}

TEST(TerminalConsole, MouseReportsBecomeEventsAndThePointerIsDrawn) {
  PtySession s(Probe());
  WaitReady(s);
  s.Send("\x1b[<35;10;8M");
  ASSERT_TRUE(s.WaitFor([](const VirtualTerminal& vt) { return vt.Cell(10, 8).text == "♦"; })) << s.Dump();
  EXPECT_TRUE(s.screen().Contains("move 10,8"));
  EXPECT_EQ(s.screen().Cell(10, 8).bg.index, 1) << "the pointer's red, the terminal's own";
  s.Send("\x1b[<0;12;6M");
  ASSERT_TRUE(s.WaitForText("button EF00 at 12,6")) << s.Dump();
  s.Send("\x1b[<0;13;6m");
  ASSERT_TRUE(s.WaitForText("release EF00 at 13,6")) << s.Dump();
}

TEST(TerminalConsole, CursorShapesReachTheTerminal) {
  PtySession s(Probe());
  WaitReady(s);
  VirtualTerminal& vt = s.screen();
  // The probe stores the digit as its cursor shape, and the emulator numbers shapes its own way: 2
  // must arrive as a steady shape 1, 1 as shape 2, and 3 hides the cursor.
  s.Send("2");
  ASSERT_TRUE(s.WaitFor([](const VirtualTerminal& t) { return t.cursorShape() == 1 && !t.cursorBlink(); })) << s.Dump();
  s.Send("1");
  ASSERT_TRUE(s.WaitFor([](const VirtualTerminal& t) { return t.cursorShape() == 2; })) << s.Dump();
  s.Send("3");
  ASSERT_TRUE(s.WaitFor([](const VirtualTerminal& t) { return !t.cursorVisible(); })) << s.Dump();
  s.Send("0");
  ASSERT_TRUE(s.WaitFor([](const VirtualTerminal& t) { return t.cursorVisible(); })) << s.Dump();
  // The probe set this position at its start, and hiding and showing the cursor must not move it.
  EXPECT_EQ(vt.cursorX(), 1);
  EXPECT_EQ(vt.cursorY(), 5);
}

TEST(TerminalConsole, SmallTerminalShowsANoticeAndHoldsKeysUntilLargeEnough) {
  PtyOptions o = Probe();
  o.cols = 60;
  o.rows = 20;
  PtySession s(o);
  ASSERT_TRUE(s.WaitForText("at least 80 columns")) << s.Dump();
  s.Send("x");
  s.Resize(70, 24);  // still too small: a new notice with the new size
  // Waiting for this notice makes sure the middle size was really seen before the next change.
  ASSERT_TRUE(s.WaitForText("70 columns and 24 rows")) << s.Dump();
  s.Resize(80, 25);
  ASSERT_TRUE(s.WaitForText("events 0")) << s.Dump();  // the key typed meanwhile was not delivered
  EXPECT_TRUE(s.screen().Contains("PROBE"));
  EXPECT_FALSE(s.screen().Contains("at least 80"));
  s.Send("q");
  ASSERT_TRUE(s.WaitExit().has_value());
}

TEST(TerminalConsole, LargerTerminalShowsTheScreenAtTheTopLeft) {
  PtyOptions o = Probe();
  o.cols = 100;
  o.rows = 30;
  PtySession s(o);
  WaitReady(s);
  EXPECT_EQ(s.screen().Text(3, 1, 5), "PROBE");
  s.Resize(120, 40);
  s.Send("b");
  // The key gives a visible sign that the probe went on after the resize; the count alone tells
  // that it was read.
  ASSERT_TRUE(s.WaitForText("events 1")) << s.Dump();
  EXPECT_EQ(s.screen().Text(3, 1, 5), "PROBE");
  // The probe's screen has 25 rows, so the first row below it must stay empty.
  EXPECT_EQ(s.screen().Row(26), "");
}

TEST(TerminalConsole, EnvironmentChoosesColoursAndMouse) {
  {
    PtyOptions o = Probe();
    // The session removes NO_COLOR first and applies these variables afterwards, so this one
    // reaches the probe.
    o.env = {{"NO_COLOR", "1"}};
    PtySession s(o);
    WaitReady(s);
    EXPECT_EQ(s.screen().Text(20, 1, 4), "mono");
    EXPECT_TRUE(s.screen().Cell(3, 1).fg.isDefault);
  }
  {
    PtyOptions o = Probe();
    o.colorTerm = "";
    PtySession s(o);
    WaitReady(s);
    EXPECT_EQ(s.screen().Cell(3, 1).fg.index, 15);  // 16 colours: bright white on blue
    // Blue is 1 in a PC attribute but 4 in the terminal's palette, where the red and blue bits
    // trade places.
    EXPECT_EQ(s.screen().Cell(3, 1).bg.index, 4);
  }
  {
    PtyOptions o = Probe();
    o.term = "linux";
    PtySession s(o);
    WaitReady(s);
    EXPECT_EQ(s.screen().Text(10, 1, 8), "no mouse");
    EXPECT_EQ(s.screen().mouseMode(), 0);
  }
}

TEST(TerminalConsole, ChildGetsTheTerminalInCookedModeAndTheScreenComesBack) {
  PtySession s(Probe());
  WaitReady(s);
  s.Send("z");
  ASSERT_TRUE(s.WaitForText("child ran")) << s.Dump();
  VirtualTerminal& vt = s.screen();
  EXPECT_FALSE(vt.altScreen());
  EXPECT_TRUE(vt.cursorVisible());
  EXPECT_EQ(vt.mouseMode(), 0);
  EXPECT_TRUE(vt.Contains("shell line one"));
  s.Send("typed\r");
  ASSERT_TRUE(s.WaitForText("back from child")) << s.Dump();
  EXPECT_TRUE(vt.altScreen());
  EXPECT_EQ(vt.mouseMode(), 2);  // drags only, never all motion
  EXPECT_EQ(vt.Text(3, 1, 5), "PROBE");
  s.Send("q");
  ASSERT_TRUE(s.WaitExit().has_value());
  // The main screen keeps what the child wrote and what cooked mode echoed.
  EXPECT_TRUE(vt.Contains("child ran")) << s.Dump();
  EXPECT_TRUE(vt.Contains("typed")) << s.Dump();
}

TEST(TerminalConsole, ToneAndDelayReturn) {
  PtySession s(Probe());
  WaitReady(s);
  s.Send("t");
  // Shows only that the sound and delay calls return; what is heard is not checked.
  ASSERT_TRUE(s.WaitForText("tone played")) << s.Dump();
}

// The output after the first occurrence of marker ("" when it never occurs).
std::string After(const std::string& output, const std::string& marker) {
  std::size_t at = output.find(marker);
  return at == std::string::npos ? "" : output.substr(at + marker.size());
}

TEST(TerminalConsole, SetsItsModesAtStartAndTakesThemBackAtExit) {
  PtySession s(Probe());
  WaitReady(s);
  const std::string& out = s.output();
  for (const char* mode : {"\x1b[?1049h", "\x1b[?2004h", "\x1b[?1000h", "\x1b[?1002h", "\x1b[?1006h", "\x1b[?7l", "\x1b[20l",
                           "\x1b[?u", "\x1b[?1016$p"}) {
    SCOPED_TRACE(mode + 1);
    EXPECT_NE(out.find(mode), std::string::npos);
  }
  // Motion is reported only while a button is held: never all motion, and never pixels from a
  // terminal that did not say it has them.
  EXPECT_EQ(out.find("\x1b[?1003h"), std::string::npos);
  EXPECT_EQ(out.find("\x1b[?1016h"), std::string::npos);
  s.Send("q");
  ASSERT_TRUE(s.WaitExit().has_value());
  std::string tail = After(s.output(), "\x1b[?1006l");
  for (const char* mode : {"\x1b[?2004l", "\x1b[?1016l", "\x1b[?1002l", "\x1b[?1000l", "\x1b[0 q", "\x1b[?25h", "\x1b[?7h", "\x1b[?1049l"}) {
    SCOPED_TRACE(mode + 1);
    EXPECT_NE(s.output().find(mode), std::string::npos);
  }
  EXPECT_NE(tail.find("\x1b[?1049l"), std::string::npos);
  // A terminal that never answered the keyboard query gets no keyboard protocol.
  EXPECT_EQ(s.output().find("\x1b[>1u"), std::string::npos);
  EXPECT_EQ(s.output().find("\x1b[<u"), std::string::npos);
}

TEST(TerminalConsole, KeyboardProtocolIsPushedWhenTheTerminalAnswersAndPoppedAtExit) {
  PtySession s(Probe());
  WaitReady(s);
  s.Send("\x1b[?0u");  // the terminal's answer to the query: the protocol is there, no flags set
  // The push changes nothing visible, so the raw output is searched instead of the screen.
  ASSERT_TRUE(s.WaitFor([&s](const VirtualTerminal&) { return s.output().find("\x1b[>1u") != std::string::npos; }));
  // 97 is the letter a, and 5 is 1 plus 4 for Ctrl.
  s.Send("\x1b[97;5u");  // Ctrl-A as the protocol reports it
  ASSERT_TRUE(s.WaitForText("key 1E01")) << s.Dump();
  s.Send("\x1b[27u");  // Esc, without any timeout
  ASSERT_TRUE(s.WaitForText("key 011B")) << s.Dump();
  s.Kill(SIGTERM);  // the signal's restore pops it too
  ASSERT_TRUE(s.WaitExit().has_value());
  // Searching only after the push proves that the pop follows it.
  EXPECT_NE(After(s.output(), "\x1b[>1u").find("\x1b[<u"), std::string::npos);
  ExpectRestored(s);
}

TEST(TerminalConsole, LinuxConsoleGetsNoQueryAndNoMouseModes) {
  PtyOptions o = Probe();
  o.term = "linux";
  PtySession s(o);
  WaitReady(s);
  EXPECT_EQ(s.output().find("\x1b[?u"), std::string::npos);
  EXPECT_EQ(s.output().find("\x1b[?1000h"), std::string::npos);
}

TEST(TerminalConsole, BellIsWrittenAtOnce) {
  PtySession s(Probe());
  WaitReady(s);
  // Only output from here on is searched, so an earlier bell cannot satisfy the test.
  std::size_t before = s.output().size();
  s.Send("b");
  ASSERT_TRUE(s.WaitForText("events 1")) << s.Dump();
  EXPECT_NE(s.output().find('\a', before), std::string::npos);
}

TEST(TerminalConsole, ContinuingAfterAStopRepaintsTheScreen) {
  PtySession s(Probe());
  WaitReady(s);
  // SIGSTOP cannot be caught, so the probe has no chance to prepare; the repaint can only come
  // from being continued.
  s.Kill(SIGSTOP);
  // Written straight into the emulator, so the probe learns nothing of the cleared screen.
  s.screen().Write("\x1b[2J");  // meanwhile another program cleared the terminal
  ASSERT_FALSE(s.screen().Contains("PROBE"));
  s.Kill(SIGCONT);
  // No key was sent, so the count is still 0 and the text can only come from a repaint.
  ASSERT_TRUE(s.WaitForText("events 0")) << s.Dump();
  EXPECT_TRUE(s.screen().Contains("PROBE"));
}

TEST(TerminalConsole, RefusesToRunWithoutATerminal) {
  std::string cmd = std::string(TERM_PROBE_BINARY) + " </dev/null >/dev/null 2>/dev/null";
  int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  // The probe returns 2 when it cannot make a console.
  EXPECT_EQ(WEXITSTATUS(status), 2);
}

// A terminal that has SGR-Pixels, and says how large its cells are, gets pixel reports; the
// events carry the cell and the pixel within it.
TEST(TerminalConsole, PixelReportsWhereTheTerminalHasThem) {
  PtySession s(Probe());
  WaitReady(s);
  s.Send("\x1b[?1016;2$y\x1b[6;16;8t");  // mode 1016 known (reset), cells 8 wide and 16 high
  ASSERT_TRUE(s.WaitFor([&s](const VirtualTerminal&) { return s.output().find("\x1b[?1016h") != std::string::npos; }));
  // Pixel (85, 110) is in cell (11, 7): pixel 4 of its width, 13 of its height (the lower half).
  s.Send("\x1b[<0;85;110M");
  ASSERT_TRUE(s.WaitForText("button EF00 at 11,7 pixel 4,13")) << s.Dump();
  s.Send("q");
  ASSERT_TRUE(s.WaitExit().has_value());
  EXPECT_NE(After(s.output(), "\x1b[?1016h").find("\x1b[?1016l"), std::string::npos);
}

// A terminal without the mode answers 0: reports stay in cells.
TEST(TerminalConsole, NoPixelReportsWhereTheTerminalHasNone) {
  PtySession s(Probe());
  WaitReady(s);
  s.Send("\x1b[?1016;0$y\x1b[6;16;8t\x1b[<0;12;6M");
  ASSERT_TRUE(s.WaitForText("button EF00 at 12,6")) << s.Dump();
  EXPECT_EQ(s.output().find("\x1b[?1016h"), std::string::npos);
}

}  // namespace
