// The program's command line, run as a user runs it: usage errors and their exit code (an
// option is never taken for a file), `velmor convert` on a batch with bad files, interrupted by
// SIGTERM in the middle of writing a file, and with its progress line on a terminal; the editor
// opening a file whose name starts with '-' after --.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/editor_session.h"
#include "e2e/pty_session.h"
#include "support/child_tools.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// How a run of the program went.
struct Ran {
  int code = -1;   // the exit code, -1 when a signal ended it
  int signal = 0;  // the signal that ended it
  std::string out, err;
};

// Starts the program with the arguments in the directory, standard input from /dev/null and its
// two output streams on pipes; the process and the pipes' reading ends.
pid_t Start(const std::vector<std::string>& args, const std::string& dir, int& outFd, int& errFd) {
  int out[2], err[2];
  if (pipe(out) != 0 || pipe(err) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_RDONLY);
    dup2(null, 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    close(out[0]);
    close(err[0]);
    if (chdir(dir.c_str()) != 0) _exit(126);
    std::vector<char*> argv{const_cast<char*>(VELMOR_BINARY)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(VELMOR_BINARY, argv.data());
    _exit(127);
  }
  close(out[1]);
  close(err[1]);
  outFd = out[0];
  errFd = err[0];
  return pid;
}

// Reads both streams to their end and waits for the program.
Ran Finish(pid_t pid, int outFd, int errFd) {
  Ran ran;
  pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
  int open = 2;
  while (open > 0 && poll(fds, 2, 60000) > 0) {
    for (pollfd& p : fds) {
      if (p.fd < 0 || !(p.revents & (POLLIN | POLLHUP))) continue;
      char buffer[4096];
      const ssize_t n = read(p.fd, buffer, sizeof buffer);
      if (n <= 0) {
        close(p.fd);
        p.fd = -1;
        --open;
        continue;
      }
      (p.fd == outFd ? ran.out : ran.err).append(buffer, static_cast<std::size_t>(n));
    }
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status)) ran.code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) ran.signal = WTERMSIG(status);
  return ran;
}

Ran RunVelmor(const std::vector<std::string>& args, const std::string& dir) {
  int out = -1, err = -1;
  const pid_t pid = Start(args, dir, out, err);
  return Finish(pid, out, err);
}

// Every usage error: exit code 2, the message and where the help is on standard error, nothing
// on standard output, and no file made or read under the names the options gave.
TEST(CommandLineTest, UsageErrorsExitWithTwoAndTouchNothing) {
  TempDir dir;
  dir.Write("a.ans", "a");
  struct Case {
    std::vector<std::string> args;
    std::string firstLine;
  };
  const Case cases[] = {
      {{"--bogus"}, "velmor: unknown option --bogus"},
      {{"-x", "a.ans"}, "velmor: unknown option -x"},
      {{"a.ans", "b.ans"}, "velmor: one file at a time: b.ans is one too many"},
      {{"--", "a.ans", "b.ans"}, "velmor: one file at a time: b.ans is one too many"},
      {{"convert"}, "velmor convert: no input files"},
      {{"convert", "a.ans"}, "velmor convert: no output: -o OUT names the file or directory to write"},
      {{"convert", "--bogus", "a.ans", "-o", "out.avt"}, "velmor convert: unknown option --bogus"},
      {{"convert", "a.ans", "-o", "out.avt", "--to", "gif"}, "velmor convert: unknown format 'gif' for --to (ans, avt, asc, pas, pcboard, wildcat, ctrla, pipe, wwiv, png, utf8)"},
      {{"convert", "a.ans", "a.ans", "-o", "out.avt"}, "velmor convert: -o out.avt: several inputs need an existing directory"},
      {{"convert", "a.ans", "-o", ".", "--truecolor"}, "velmor convert: --truecolor is for --to utf8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const Ran ran = RunVelmor(c.args, dir.path());
    EXPECT_EQ(ran.code, 2);
    EXPECT_EQ(ran.out, "");
    EXPECT_EQ(ran.err.substr(0, ran.err.find('\n')), c.firstLine);
    EXPECT_NE(ran.err.find("--help'."), std::string::npos);
    EXPECT_EQ(dir.Listing(), "a.ans");
  }
  for (const std::vector<std::string>& help : {std::vector<std::string>{"--help"}, {"convert", "--help"}, {"convert", "-V"}}) {
    SCOPED_TRACE(::testing::PrintToString(help));
    const Ran ran = RunVelmor(help, dir.path());
    EXPECT_EQ(ran.code, 0);
    EXPECT_EQ(ran.err, "");
    EXPECT_NE(ran.out.find(help.back() == "-V" ? "velmor " VELMOR_VERSION : "Usage: velmor"), std::string::npos);
  }
}

// One version everywhere: the editor's and the converter's --version, the manual page and the
// package (whose version CMake's project sets) say the project's.
TEST(CommandLineTest, TheVersionIsTheProjectsEverywhere) {
  TempDir dir;
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--version"}, {"-V"}, {"convert", "--version"}}) {
    SCOPED_TRACE(::testing::PrintToString(args));
    EXPECT_EQ(RunVelmor(args, dir.path()).out, "velmor " VELMOR_VERSION "\n");
  }
  EXPECT_NE(ReadHostFile(VELMOR_MANUAL_PAGE).find("\"velmor " VELMOR_VERSION "\""), std::string::npos);
}

// A name or value that holds control characters reaches standard error escaped, so it cannot set
// the window's title, clear the screen or fake lines: in a failure's line and in usage errors.
TEST(CommandLineTest, NamesAndValuesReachStandardErrorEscaped) {
  TempDir dir;
  dir.MakeDir("out");
  const std::string evil = "m\x1b]0;PWNED\a\x1b[2J\nvelmor: fake.ans";
  const std::string shown = "m\\033]0;PWNED\\007\\033[2J\\nvelmor: fake.ans";
  struct Case {
    std::vector<std::string> args;
    std::string firstLine;  // how the first line starts
  };
  const Case cases[] = {
      {{"convert", evil + ".ans", "-o", "out", "--to", "avt"}, "velmor: " + shown + ".ans: no such file"},
      {{"convert", "a.ans", "-o", "x.ans", "--to", evil}, "velmor convert: unknown format '" + shown + "' for --to ("},
      {{"-" + evil}, "velmor: unknown option -" + shown},
      {{"convert", "a.ans", "-o", "out", "--to", "\xc2\x9b" "2J"}, "velmor convert: unknown format '\\302\\2332J' for --to ("},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.firstLine);
    const Ran ran = RunVelmor(c.args, dir.path());
    EXPECT_TRUE(ran.err.starts_with(c.firstLine)) << ran.err;
    EXPECT_EQ(ran.err.find('\x1b'), std::string::npos);
    EXPECT_EQ(ran.err.find('\a'), std::string::npos);
  }
}

// A batch with a missing, an unreadable and a good file: code 1, one line for each bad file on
// standard error in the order given, the good file written and nothing else.
TEST(CommandLineTest, ABatchWithBadFilesConvertsTheGoodOnesAndNamesTheRest) {
  TempDir dir;
  dir.MakeDir("out");
  dir.Write("good.ans", "\x1b[1;32mgood\r\n");
  dir.Write("locked.ans", "x");
  std::vector<std::string> args = {"convert", "missing.ans", "/proc/self/mem", "good.ans", "-o", "out", "--to", "avt"};
  std::string wantErr = "velmor: missing.ans: no such file\nvelmor: /proc/self/mem: cannot be read: Input/output error\n";
  if (geteuid() != 0) {  // root reads any file
    chmod(dir.File("locked.ans").c_str(), 0);
    args.insert(args.begin() + 3, "locked.ans");
    wantErr += "velmor: locked.ans: cannot be read: Permission denied\n";
  }
  const Ran ran = RunVelmor(args, dir.path());
  EXPECT_EQ(ran.code, 1);
  EXPECT_EQ(ran.err, wantErr);
  EXPECT_EQ(ran.out, "");
  EXPECT_EQ(dir.Listing("out"), "good.avt");
  EXPECT_NE(dir.Read("out/good.avt").find("good"), std::string::npos);

  const Ran again = RunVelmor({"convert", "good.ans", "-o", "out", "--to", "avt"}, dir.path());
  EXPECT_EQ(again.code, 1);
  EXPECT_EQ(again.err, "velmor: good.ans: out/good.avt exists\n");
  const Ran forced = RunVelmor({"convert", "-f", "good.ans", "-o", "out", "--to", "avt"}, dir.path());
  EXPECT_EQ(forced.code, 0);
  EXPECT_EQ(forced.err, "");
}

// The names in a directory, as the process finds them.
std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  return names;
}

// SIGTERM while an output is being written (the batch stopped with the temporary file on the
// disk, then ended): the program ends by the signal, the temporary file is gone, and every output
// that is there is whole.
TEST(CommandLineTest, SigtermWhileAFileIsWrittenLeavesNoPartOfIt) {
  TempDir dir;
  dir.MakeDir("out");
  // A tall drawing, so that each picture takes a while to write.
  std::string art;
  for (int row = 0; row < 400; ++row) art += "\x1b[1;3" + std::to_string(row % 8) + ";4" + std::to_string((row + 3) % 8) + "m" + std::string(79, static_cast<char>(0xB0 + row % 3)) + "\r\n";
  dir.Write("art.ans", art);
  ASSERT_EQ(RunVelmor({"convert", "art.ans", "-o", "whole.png"}, dir.path()).code, 0);
  const std::string whole = dir.Read("whole.png");
  ASSERT_FALSE(whole.empty());
  std::vector<std::string> args = {"convert", "-o", "out", "--to", "png"};
  constexpr int Files = 200;
  for (int i = 0; i < Files; ++i) {
    const std::string name = "art" + std::to_string(i) + ".ans";
    ASSERT_EQ(link(dir.File("art.ans").c_str(), dir.File(name).c_str()), 0);
    args.push_back(name);
  }

  const int watch = inotify_init1(IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(inotify_add_watch(watch, dir.File("out").c_str(), IN_CREATE), 0);
  int out = -1, err = -1;
  const pid_t pid = Start(args, dir.path(), out, err);
  ASSERT_GT(pid, 0);
  bool caught = false;
  for (int events = 0; !caught && events < Files; ++events) {
    pollfd p{watch, POLLIN, 0};
    if (poll(&p, 1, 60000) <= 0) break;  // a safety net only
    alignas(inotify_event) char buffer[4096];
    const ssize_t n = read(watch, buffer, sizeof buffer);
    for (ssize_t at = 0; !caught && at < n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      if (e->len == 0 || std::strncmp(e->name, ".velmor-", 8) != 0) continue;
      // Held still, the program either is still writing this temporary file or has renamed it.
      kill(pid, SIGSTOP);
      int status = 0;
      waitpid(pid, &status, WUNTRACED);
      struct stat st {};
      caught = stat((dir.File("out/") + e->name).c_str(), &st) == 0;
      if (caught) kill(pid, SIGTERM);
      kill(pid, SIGCONT);
    }
  }
  close(watch);
  const Ran ran = Finish(pid, out, err);
  ASSERT_TRUE(caught) << "the program never held a temporary file when stopped";
  EXPECT_EQ(ran.signal, SIGTERM);
  const std::vector<std::string> names = Names(dir.File("out"));
  EXPECT_LT(names.size(), static_cast<std::size_t>(Files));
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    EXPECT_NE(name.substr(0, 8), ".velmor-") << "a temporary file was left";
    EXPECT_TRUE(dir.Read("out/" + name) == whole) << "not a whole picture";
  }
}

// On a terminal, a batch of more than one file shows its progress on standard error, wiped before
// each failure's line, and ends it as a summary that stays; a single file shows none.
TEST(CommandLineTest, TheProgressLineOnATerminal) {
  TempDir dir;
  dir.MakeDir("out");
  dir.Write("a.ans", "a");
  dir.Write("b.ans", "b");
  PtyOptions o;
  o.program = VELMOR_BINARY;
  o.directory = dir.path();
  o.args = {"convert", "a.ans", "missing.ans", "b.ans", "-o", "out", "--to", "asc"};
  PtySession batch(o);
  const std::optional<ExitStatus> status = batch.WaitExit();
  ASSERT_TRUE(status);
  EXPECT_EQ(status->code, 1);
  const std::string& shown = batch.output();
  for (const char* text : {"velmor: converted 1 of 3 files", "velmor: converted 2 of 3 files", "velmor: converted 3 of 3 files"})
    EXPECT_NE(shown.find(text), std::string::npos) << text;
  EXPECT_EQ(batch.screen().Row(1), "velmor: missing.ans: no such file");
  EXPECT_EQ(batch.screen().Row(2), "velmor: converted 2 of 3 files, 1 failed");
  EXPECT_EQ(batch.screen().Row(3), "");
  EXPECT_EQ(dir.Listing("out"), "a.asc b.asc");

  o.args = {"convert", "a.ans", "b.ans", "-o", "out", "--to", "avt"};
  PtySession good(o);
  ASSERT_TRUE(good.WaitExit());
  EXPECT_EQ(good.screen().Row(1), "velmor: converted 2 files");
  EXPECT_EQ(good.screen().Row(2), "");

  o.args = {"convert", "a.ans", "-o", "one.asc"};
  PtySession single(o);
  ASSERT_TRUE(single.WaitExit());
  EXPECT_EQ(single.output().find("converted"), std::string::npos);
}

// After --, a name that starts with '-' is a file the editor opens; before it, an unknown option.
TEST(CommandLineTest, AfterTheEndOfOptionsADashNameIsAFile) {
  TempDir dir;
  dir.Write("-weird.ans", "WEIRD NAME");
  PtyOptions o = editor_session::EditorOptions(dir.path());
  o.args = {"--", "-weird.ans"};
  PtySession s(o);
  editor_session::WaitForEditor(s, 11, 1);
  EXPECT_EQ(s.screen().Text(1, 3, 10), "WEIRD NAME");
  const std::optional<ExitStatus> status = editor_session::Quit(s);
  ASSERT_TRUE(status);
  EXPECT_EQ(status->code, 0);
  EXPECT_EQ(RunVelmor({"-weird.ans"}, dir.path()).code, 2);
}

// The manual page as the reader sees its words: roff's escaped hyphens as hyphens.
std::string ManualPageText() {
  std::string page = ReadHostFile(VELMOR_MANUAL_PAGE);
  for (std::size_t at; (at = page.find("\\-")) != std::string::npos;) page.replace(at, 2, "-");
  return page;
}

// The manual page formats without a warning and names every option both usages list, every
// environment variable the program reads and every exit code.
TEST(CommandLineTest, TheManualPageNamesEveryOptionVariableAndExitCode) {
  const std::string page = ManualPageText();
  ASSERT_FALSE(page.empty());
  const std::string check = std::string("groff -man -ww -z '") + VELMOR_MANUAL_PAGE + "' 2>&1";
  if (FILE* groff = popen(check.c_str(), "r")) {
    std::string warnings;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, groff)) warnings += buffer;
    const int status = pclose(groff);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127) GTEST_SKIP() << "no groff";
    EXPECT_EQ(warnings, "");
  }
  TempDir dir;
  for (const std::vector<std::string>& help : {std::vector<std::string>{"--help"}, {"convert", "--help"}}) {
    const std::string usage = RunVelmor(help, dir.path()).out;
    ASSERT_FALSE(usage.empty());
    // Every word of the usage that starts with a hyphen and a letter (or is --).
    for (std::size_t at = 0; (at = usage.find('-', at)) != std::string::npos;) {
      std::size_t end = at;
      while (end < usage.size() && (std::isalnum(static_cast<unsigned char>(usage[end])) || usage[end] == '-')) ++end;
      const std::string word = usage.substr(at, end - at);
      const bool starts = at == 0 || usage[at - 1] == ' ' || usage[at - 1] == '[' || usage[at - 1] == '(';
      if (starts && (word == "--" || (word.size() > 1 && std::isalpha(static_cast<unsigned char>(word.back()))))) {
        EXPECT_NE(page.find(word), std::string::npos) << word << " is not in the manual page";
      }
      at = end + 1;
    }
  }
  const std::size_t environment = page.find(".SH ENVIRONMENT");
  ASSERT_NE(environment, std::string::npos);
  const std::string section = page.substr(environment, page.find(".SH", environment + 1) - environment);
  for (const char* variable : {"COLORTERM", "NO_COLOR", "TERM", "SHELL", "COMSPEC", "XDG_STATE_HOME", "XDG_CONFIG_HOME"})
    EXPECT_NE(section.find(" " + std::string(variable)), std::string::npos) << variable;
  const std::size_t exits = page.find(".SH EXIT STATUS");
  ASSERT_NE(exits, std::string::npos);
  for (const char* code : {".B 0", ".B 1", ".B 2"}) EXPECT_NE(page.find(code, exits), std::string::npos) << code;
}

// The lines of a text.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0, end; start < text.size(); start = end + 1) {
    end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

// --list-commands: a line for every command with its name, its keys with the key map applied and
// what it does; a bad line of the map named on standard error; every name in the manual page.
TEST(CommandLineTest, ListCommandsNamesEveryCommandWithItsKeysAndTheMap) {
  TempDir dir;
  dir.MakeDir("velmor");
  dir.Write("velmor/keys", "# mine\nCtrl-S save-whole\nCtrl-S undo\nAlt-W none\nCtrl-Z   undo  # as elsewhere\n");
  ScopedEnv config("XDG_CONFIG_HOME", dir.path());
  const Ran ran = RunVelmor({"--list-commands"}, dir.path());
  EXPECT_EQ(ran.code, 0);
  EXPECT_EQ(ran.err, "velmor: " + dir.path() + "/velmor/keys:3: Ctrl-S is bound on line 2 already\n");
  const std::vector<std::string> lines = Lines(ran.out);
  auto line = [&lines](const std::string& name) {
    for (const std::string& l : lines)
      if (l.compare(0, name.size() + 1, name + " ") == 0) return l;
    return std::string();
  };
  struct Want {
    std::string name, keys, text;
  };
  const Want wants[] = {
      {"undo", "Alt-Backspace, Ctrl-Z", "undo the last change to the drawing"},
      {"redo", "Alt-N", "redo the change undone last"},
      {"save", "Alt-S", "save a marked area to a screen file"},
      {"save-whole", "Ctrl-S", "save the whole drawing to its file"},
      {"load", "Alt-L", "load a screen file"},
      {"exit", "Alt-X", "leave Velmor (asks first)"},
      {"screen-info", "Alt-T", "the drawing's title, SAUCE record, iCE colours and width"},
      {"line-end", "End", "cursor to the row's last column, at the drawing's width"},
      {"help", "Alt-H", "the command keys"},
      {"fast-menu", "Esc, Right button", "the fast menu"},
      {"special-char-10", "F10, Alt-0", "type character 10 of the current character set"},
      {"char-set-12", "Ctrl-F2", "select character set 12"},
      {"view-down", "Ctrl-PgDn", "the view one window down"},
  };
  for (const Want& w : wants) {
    SCOPED_TRACE(w.name);
    const std::string l = line(w.name);
    ASSERT_FALSE(l.empty());
    const std::size_t keys = l.find_first_not_of(' ', w.name.size());
    EXPECT_EQ(l.compare(keys, w.keys.size() + 1, w.keys + " "), 0) << l;
    EXPECT_EQ(l.substr(l.size() - w.text.size()), w.text) << l;
  }
  // Every code of the command table has its line: the original's 37 (typing and the click
  // included), ten special characters, fifteen character sets, and the thirteen added since (the
  // view's eight, undo, redo, the quick save, the record, the drawing tool).
  EXPECT_EQ(lines.size(), 37u + 10u + 15u + 13u);
  const std::string page = ManualPageText();
  for (const std::string& l : lines) {
    std::string name = l.substr(0, l.find(' '));
    for (const char* range : {"special-char-", "char-set-"})
      if (name.rfind(range, 0) == 0 && name != "char-set-menu") name = std::string(range) + "1";
    EXPECT_NE(page.find(name), std::string::npos) << name << " is not in the manual page";
  }
}

}  // namespace
