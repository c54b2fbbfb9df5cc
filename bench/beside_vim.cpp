// Velmor and vim (`vim --clean`) side by side on a pseudo-terminal of 80 x 25 in 24-bit colour, on
// the same file of 23 and of 9,999 rows: the bytes each writes for one typed character, and the
// time from a key to its frame for typed characters and for Home and End, in the same run:
// beside_vim PATH-TO-VELMOR
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "e2e/pty_session.h"

namespace {

constexpr int Keys = 60;  // typed characters, all on the first row

struct Figures {
  double bytesPerChar = 0, usPerChar = 0, usPerHomeEnd = 0;
};

// The file of rows rows in the directory.
std::string RowsFile(const std::string& directory, int rows) {
  const std::string name = "rows" + std::to_string(rows) + ".ans";
  std::ofstream out(directory + "/" + name, std::ios::binary);
  for (int y = 1; y <= rows; ++y) out << "row " << y << (y < rows ? "\r\n" : "");
  return name;
}

double Microseconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - since).count();
}

// The cursor's column as the program shows it (its status line or ruler).
using ShownColumn = std::function<int(const VirtualTerminal&)>;

// Types Keys characters where the cursor stands, then presses End and Home in turn, each key
// waited for until the program shows the cursor's new column.
bool Measure(PtySession& s, const ShownColumn& column, Figures& f) {
  const int x0 = column(s.screen());
  const std::size_t before = s.output().size();
  auto start = std::chrono::steady_clock::now();
  for (int i = 1; i <= Keys; ++i) {
    s.Send(std::string(1, static_cast<char>('a' + i % 26)));
    if (!s.WaitFor([&](const VirtualTerminal& t) { return column(t) == x0 + i; })) return false;
  }
  f.usPerChar = Microseconds(start) / Keys;
  f.bytesPerChar = static_cast<double>(s.output().size() - before) / Keys;
  start = std::chrono::steady_clock::now();
  for (int i = 0; i < Keys; ++i) {
    const bool home = i % 2 == 1;
    s.Send(home ? "\x1b[H" : "\x1b[F");
    if (!s.WaitFor([&](const VirtualTerminal& t) { return home ? column(t) == 1 : column(t) > 1; })) return false;
  }
  f.usPerHomeEnd = Microseconds(start) / Keys;
  return true;
}

void Print(const char* who, int rows, const Figures& f) {
  std::printf("%-12s %5d rows: %5.1f bytes per typed character, %6.1f us per typed character, %6.1f us per Home or End\n", who,
              rows, f.bytesPerChar, f.usPerChar, f.usPerHomeEnd);
}

bool RunVelmor(const std::string& program, const std::string& directory, int rows) {
  PtyOptions o;
  o.program = program;
  o.args = {RowsFile(directory, rows)};
  o.directory = directory;
  o.env.push_back({"XDG_STATE_HOME", directory + "/.state"});
  PtySession s(o);
  Figures f;
  // The load leaves the cursor after the last row's text, on the window's last row.
  const auto ready = [](const VirtualTerminal& vt) { return vt.Text(57, 1, 20) == "Press Alt-H for Help" && vt.cursorY() == 25 && vt.cursorX() > 1; };
  const ShownColumn column = [](const VirtualTerminal& vt) { return std::atoi(vt.Text(4, 2, 3).c_str()); };
  if (!s.WaitFor(ready) || !Measure(s, column, f)) {
    std::fprintf(stderr, "Velmor did not answer:\n%s", s.Dump().c_str());
    return false;
  }
  Print("Velmor", rows, f);
  s.Send("\x1bx");
  if (s.WaitFor([](const VirtualTerminal& vt) { return vt.Contains("[ Exit"); })) s.Send("y");
  s.WaitExit();
  return true;
}

bool RunVim(const std::string& directory, int rows) {
  PtyOptions o;
  o.program = "/bin/sh";
  o.args = {"-c", "exec vim --clean " + RowsFile(directory, rows)};
  o.directory = directory;
  PtySession s(o);
  Figures f;
  const bool ready = s.WaitForText("rows") && (s.Send("i"), s.WaitFor([](const VirtualTerminal& vt) {
                       return vt.Contains("-- INSERT --") && vt.Text(63, 25, 4) == "1,1 ";
                     }));
  // The ruler: "line,column" from the 63rd column of the last row.
  const ShownColumn column = [](const VirtualTerminal& vt) { return std::atoi(vt.Text(65, 25, 4).c_str()); };
  if (!ready || !Measure(s, column, f)) {
    std::fprintf(stderr, "vim did not answer:\n%s", s.Dump().c_str());
    return false;
  }
  Print("vim --clean", rows, f);
  s.Send("\x1b:q!\r");
  s.WaitExit();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: beside_vim PATH-TO-VELMOR\n");
    return 2;
  }
  char pattern[] = "/tmp/velmor-vim-XXXXXX";
  if (!mkdtemp(pattern)) return 2;
  const std::string program = std::filesystem::absolute(argv[1]).string();
  const bool vim = std::system("command -v vim >/dev/null 2>&1") == 0;
  bool ok = true;
  for (int rows : {23, 9999}) {
    ok = RunVelmor(program, pattern, rows) && ok;
    if (vim) ok = RunVim(pattern, rows) && ok;
  }
  if (!vim) std::printf("vim: not installed\n");
  std::filesystem::remove_all(pattern);
  return ok ? 0 : 1;
}
