// The real editor on a pseudo-terminal when things go wrong around it: signals from other
// programs, a stop and a continue by a job-control shell, a shell child killed without giving the
// terminal back, a paste whose end never comes, a save past the limit on file sizes.
#include <gtest/gtest.h>

#include <signal.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/editor_session.h"
#include "e2e/pty_session.h"
#include "e2e/restore_expect.h"
#include "support/child_tools.h"
#include "support/temp_dir.h"

namespace {

using namespace editor_session;

// How the editor is started: straight on the terminal (it leads the session, and no shell can
// stop or continue it), or as the foreground job of a job-control shell, as users run it.
enum class Start { Direct, AsJob };

class FaultsOnTerminal : public ::testing::Test {
 protected:
  // Each run keeps its recovery snapshots apart, away from the working directory: a drawing a
  // signal kept is not offered to the next run.
  PtyOptions Options(Start start = Start::Direct) {
    PtyOptions o = EditorOptions(dir_);
    for (auto& [name, value] : o.env)
      if (name == "XDG_STATE_HOME") value = state_.path() + "/" + std::to_string(++runs_);
    if (start == Start::AsJob) {
      o.args.insert(o.args.begin(), {"shell", JobPidFile(), o.program});
      o.program = JOB_CONTROL_BINARY;
    }
    return o;
  }
  std::string JobPidFile() const { return dir_ + "/job.pid"; }
  // The editor's process: the session's program, or the job the shell started.
  pid_t EditorPid(PtySession& s, Start start) const {
    if (start == Start::Direct) return s.pid();
    std::ifstream in(JobPidFile());
    int pid = -1;
    in >> pid;
    return pid;
  }
  // Typing "hello" and seeing it: the editor reads keys in raw mode.
  static void TypeHello(PtySession& s) {
    WaitForEditor(s);
    s.Send("hello");
    ASSERT_TRUE(WaitForPosition(s, 6, 1)) << s.Dump();
  }
  // One more key is read and shown after "hello": the editor goes on where it was.
  static void ExpectEditorGoesOn(PtySession& s) {
    s.Send("!");
    ASSERT_TRUE(WaitForPosition(s, 7, 1)) << s.Dump();
    EXPECT_EQ(s.screen().Text(1, 3, 6), "hello!");
  }
  // Alt-X: the exit code 0 and the terminal given back. Where the shell or a child wrote on the
  // main screen meanwhile, only the modes are compared, not the rows.
  static void QuitWithCodeZero(PtySession& s, bool mainScreenAsBefore = true) {
    auto status = Quit(s);
    ASSERT_TRUE(status.has_value()) << s.Dump();
    EXPECT_EQ(status->code, 0);
    EXPECT_EQ(status->signal, 0);
    if (mainScreenAsBefore) ExpectTerminalRestored(s);
    else ExpectModesGivenBack(s);
  }

  TempDir tmp_;
  const std::string& dir_ = tmp_.path();
  TempDir state_;
  int runs_ = 0;
};

// The state letter of a process in /proc ('T' stopped, 'S' sleeping, 'R' running...).
char ProcessState(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(in, line);
  std::size_t close = line.rfind(')');
  return close == std::string::npos || close + 2 >= line.size() ? '?' : line[close + 2];
}

TEST_F(FaultsOnTerminal, EverySignalThatEndsTheProgramGivesTheTerminalBackFirst) {
  const int signals[] = {SIGTERM, SIGHUP,  SIGINT,  SIGQUIT,   SIGUSR1,      SIGUSR2, SIGALRM,
                         SIGVTALRM, SIGPROF, SIGIO, SIGPWR,  SIGSTKFLT, SIGTRAP, SIGXCPU,
                         SIGSYS,  SIGBUS,  SIGFPE,  SIGILL,    SIGSEGV,      SIGABRT, SIGRTMIN,
                         SIGRTMIN + 5, SIGRTMAX};
  for (int sig : signals) {
    SCOPED_TRACE(std::to_string(sig) + " " + strsignal(sig));
    PtySession s(Options());
    TypeHello(s);
    s.Kill(sig);
    auto status = s.WaitExit();
    ASSERT_TRUE(status.has_value()) << s.Dump();
    EXPECT_EQ(status->signal, sig) << "it ends as the signal does by default";
    ExpectTerminalRestored(s);
  }
}

TEST_F(FaultsOnTerminal, WriteSignalsAreIgnored) {
  for (int sig : {SIGPIPE, SIGXFSZ}) {
    SCOPED_TRACE(strsignal(sig));
    PtySession s(Options());
    TypeHello(s);
    s.Kill(sig);
    ExpectEditorGoesOn(s);
    QuitWithCodeZero(s);
  }
}

TEST_F(FaultsOnTerminal, SigtstpStopsTheJobAndSigcontUnderTheShellBringsItBackWhole) {
  PtySession s(Options(Start::AsJob));
  TypeHello(s);
  const pid_t editor = EditorPid(s, Start::AsJob);
  ASSERT_GT(editor, 0);
  kill(editor, SIGTSTP);  // from another program, as kill -TSTP does
  ASSERT_TRUE(s.WaitForText("job stopped")) << s.Dump();
  VirtualTerminal& vt = s.screen();
  ExpectModesGivenBack(s);
  EXPECT_TRUE(vt.Contains("user@host:~$")) << s.Dump();
  EXPECT_EQ(ProcessState(editor), 'T') << "stopped, not busy in its handler";

  vt.Write("\x1b[2J");  // meanwhile the screen was used for something else
  s.Send("fg\r");
  WaitForEditor(s, 6, 1);
  EXPECT_TRUE(vt.altScreen());
  EXPECT_EQ(vt.mouseMode(), 2);  // drags only, never all motion
  EXPECT_EQ(vt.Text(3, 1, 6), "Velmor") << "everything is drawn again";
  EXPECT_EQ(vt.Text(1, 3, 5), "hello");
  ExpectEditorGoesOn(s);
  QuitWithCodeZero(s, false);
  // The shell gets its cursor back where it stood when the editor went on (after the echo of
  // "fg"), not where it stood at the first start, though the frames used the saved cursor.
  int fgRow = 0;
  for (int y = 1; y <= 25 && fgRow == 0; ++y)
    if (vt.Row(y).starts_with("fg")) fgRow = y;
  ASSERT_GT(fgRow, 0) << s.Dump();
  EXPECT_EQ(vt.cursorY(), fgRow + 1) << s.Dump();
  EXPECT_EQ(vt.cursorX(), 1);
}

TEST_F(FaultsOnTerminal, SigtstpWhereNoShellCouldContinueTheEditorLeavesItRunning) {
  // Leading its own session, the editor's process group has no shell to continue it, so the
  // kernel does not stop it: it must simply go on, not spin in its handler.
  PtySession s(Options());
  TypeHello(s);
  s.Kill(SIGTSTP);
  ExpectEditorGoesOn(s);
  QuitWithCodeZero(s);
}

TEST_F(FaultsOnTerminal, AShellKilledWhileItHeldTheTerminalGivesTheEditorBackWhole) {
  const std::string taker = WriteScript(dir_ + "/taker.sh", std::string("exec ") + JOB_CONTROL_BINARY + " take-terminal");
  for (Start start : {Start::Direct, Start::AsJob}) {
    SCOPED_TRACE(start == Start::Direct ? "direct" : "as a job");
    PtyOptions o = Options(start);
    o.env.push_back({"SHELL", taker});
    o.unset = {"COMSPEC"};
    PtySession s(o);
    TypeHello(s);
    s.Send("\x1bj");
    std::string text;
    ASSERT_TRUE(s.WaitFor([&text](const VirtualTerminal& vt) {
      for (int y = 1; y <= vt.rows(); ++y)
        if (vt.Row(y).rfind("taker ", 0) == 0) text = vt.Row(y);
      return !text.empty();
    })) << s.Dump();
    const pid_t child = std::stoi(text.substr(6));
    ASSERT_GT(child, 0);
    kill(child, SIGKILL);
    WaitForEditor(s, 6, 1);
    EXPECT_EQ(s.screen().Text(1, 3, 5), "hello") << "the drawing is back";
    EXPECT_EQ(s.screen().mouseMode(), 2);
    ExpectEditorGoesOn(s);
    QuitWithCodeZero(s, false);
  }
}

TEST_F(FaultsOnTerminal, APasteWhoseEndNeverComesEndsAtItsSizeBound) {
  PtySession s(Options());
  WaitForEditor(s);
  // The start of a paste, its text, and then a flood of more paste (sequences, which a paste
  // drops) without the end marker; Alt-X after it (the pasted text left the drawing changed).
  std::string flood = "\x1b[200~abc";
  while (flood.size() < (1u << 20) + 64) flood += "\x1b[A";
  s.Send(flood);
  s.Send("\x1bx");
  ASSERT_TRUE(s.WaitForText("[ Exit: drawing not saved ]")) << s.Dump();
  EXPECT_EQ(s.screen().Text(1, 3, 4), "abc ");
  s.Send("y");
  auto status = s.WaitExit();
  ASSERT_TRUE(status.has_value()) << s.Dump();
  EXPECT_EQ(status->code, 0);
  ExpectTerminalRestored(s);
}

TEST_F(FaultsOnTerminal, ASavePastTheFileSizeLimitKeepsTheOldFileAndTheEditorRunning) {
  std::string old;
  for (int i = 0; old.size() < 220; ++i) old += "old line " + std::to_string(i) + "\r\n";
  old.resize(220);
  tmp_.Write("OLD.ANS", old);
  PtyOptions o = Options();
  o.args = {"OLD.ANS"};
  o.fileSizeLimit = 16;  // ulimit -f: the new content (about 220 bytes) cannot be written
  PtySession s(o);
  ASSERT_TRUE(s.WaitFor([](const VirtualTerminal& vt) { return vt.Text(1, 3, 10) == "old line 0"; })) << s.Dump();
  s.Send("\x1bs");
  ASSERT_TRUE(s.WaitForText("ileName: ")) << s.Dump();
  s.Send(".ANS\r");  // the field offers the loaded file's directory and name
  ASSERT_TRUE(s.WaitForText("Overwrite File")) << s.Dump();
  s.Send("y");
  ASSERT_TRUE(s.WaitForText("upper left corner")) << s.Dump();
  s.Send("\x1b[5~\x1b[H\r\x1b[F\x1b[B\r");  // rows 1 and 2: PgUp, Home, Enter, End, Down, Enter
  ASSERT_TRUE(s.WaitForText("[ Action ]")) << s.Dump();
  const std::size_t before = s.output().size();
  s.Send("\r");
  ASSERT_TRUE(s.WaitFor([&s, before](const VirtualTerminal& vt) {
    return !vt.Contains("[ Action ]") && s.output().find('\a', before) != std::string::npos;
  })) << s.Dump();
  EXPECT_EQ(tmp_.Read("OLD.ANS"), old) << "the old file stays byte for byte";
  EXPECT_EQ(tmp_.Listing(), "OLD.ANS") << "no temporary file is left";
  // The notice says what failed; a key closes it.
  ASSERT_TRUE(s.WaitForText("[ Not Saved ]")) << s.Dump();
  EXPECT_TRUE(s.screen().Contains("Cannot write ") && s.screen().Contains("would pass the size limit")) << s.Dump();
  s.Send(" ");
  ASSERT_TRUE(s.WaitFor([](const VirtualTerminal& vt) { return !vt.Contains("[ Not Saved ]"); })) << s.Dump();
  // The editor goes on: a key types at the cursor.
  const int x = std::stoi(Position(s.screen()).substr(1, 3)), y = std::stoi(Position(s.screen()).substr(5, 3));
  s.Send("!");
  EXPECT_TRUE(s.WaitFor([x, y](const VirtualTerminal& vt) { return vt.Text(x, y + 2, 1) == "!"; })) << s.Dump();
  QuitWithCodeZero(s);
}

TEST_F(FaultsOnTerminal, ADrawingEndedByASignalIsOfferedBackAtTheNextStart) {
  // The editor is killed right after drawing, before two quiet seconds could pass: what comes back
  // was written from the signal path. A crash (SIGSEGV) keeps the drawing as well as a hangup.
  for (int sig : {SIGHUP, SIGTERM, SIGSEGV}) {
    SCOPED_TRACE(strsignal(sig));
    PtyOptions o = Options();  // a state directory of this signal's own, for both runs
    {
      PtySession s(o);
      TypeHello(s);
      s.Send("\rworld");
      ASSERT_TRUE(WaitForPosition(s, 6, 2)) << s.Dump();
      s.Send("\x1bt\t\x1b[B\t \r");  // Alt-T: iCE colours on
      ASSERT_TRUE(s.WaitFor([](const VirtualTerminal& vt) {
        return vt.Contains(" iCE ") && !vt.Contains("[ Screen Record ]");  // the form closed
      })) << s.Dump();
      s.Kill(sig);
      ASSERT_TRUE(s.WaitExit().has_value()) << s.Dump();
    }
    PtySession s(o);
    ASSERT_TRUE(s.WaitForText("[ Recover Drawing ]")) << s.Dump();
    s.Send("\r");  // Yes is preselected
    ASSERT_TRUE(WaitForPosition(s, 6, 2)) << s.Dump();
    EXPECT_EQ(s.screen().Text(1, 3, 5), "hello");
    EXPECT_EQ(s.screen().Text(1, 4, 5), "world");
    EXPECT_EQ(s.screen().Text(17, 1, 8), "NEW.ANS*") << "recovered, and not saved";
    EXPECT_EQ(s.screen().Text(14, 2, 5), " iCE ") << "the colour mode came back with the drawing";
    QuitWithCodeZero(s);
    // A clean exit takes the snapshot away: the next start offers nothing.
    PtySession again(o);
    WaitForEditor(again);
    EXPECT_FALSE(again.screen().Contains("Recover")) << again.Dump();
    QuitWithCodeZero(again);
  }
}

TEST_F(FaultsOnTerminal, ASignalWhileTheShellRunsEndsTheShellAndKeepsTheDrawing) {
  for (int sig : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(sig));
    PtyOptions o = Options();
    const std::string pidFile = dir_ + "/child.pid";
    std::filesystem::remove(pidFile);
    o.env.push_back({"SHELL", WriteScript(dir_ + "/shell.sh", "echo $$ > child.pid; exec sleep 60")});
    o.unset = {"COMSPEC"};
    {
      PtySession s(o);
      TypeHello(s);
      s.Send("\x1bj");
      ASSERT_TRUE(s.WaitFor([&](const VirtualTerminal&) { return std::filesystem::exists(pidFile); })) << s.Dump();
      int child = 0;
      ASSERT_TRUE(s.WaitFor([&](const VirtualTerminal&) {
        std::ifstream in(pidFile);
        return static_cast<bool>(in >> child) && child > 0;
      }));
      ASSERT_TRUE(std::filesystem::exists(dir_ + "/Velmor.$$$")) << "the editor's memory is set aside";
      s.Kill(sig);
      auto status = s.WaitExit();
      ASSERT_TRUE(status.has_value()) << s.Dump();
      EXPECT_EQ(status->signal, sig);
      EXPECT_TRUE(kill(child, 0) != 0 && errno == ESRCH) << "the shell did not outlive the editor";
      EXPECT_FALSE(std::filesystem::exists(dir_ + "/Velmor.$$$")) << "no memory image is left behind";
      ExpectModesGivenBack(s);
    }
    PtySession s(o);
    ASSERT_TRUE(s.WaitForText("[ Recover Drawing ]")) << s.Dump();
    s.Send("\r");
    ASSERT_TRUE(WaitForPosition(s, 6, 1)) << s.Dump();
    EXPECT_EQ(s.screen().Text(1, 3, 5), "hello");
    QuitWithCodeZero(s);
  }
}

}  // namespace
