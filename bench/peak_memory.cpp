// Runs the real editor on a pseudo-terminal on an empty drawing and reports its resident memory
// and the shared libraries it has mapped at start, then types into it and reports its peak
// resident memory (VmHWM); vim (`vim --clean`, when installed) beside it at start:
// peak_memory PATH-TO-VELMOR
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "e2e/pty_session.h"

namespace {

// The value of one field of /proc/PID/status, e.g. "VmHWM:     3120 kB".
std::string StatusField(pid_t pid, const std::string& field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(field + ":", 0) == 0) return line.substr(line.find_first_not_of(" \t", field.size() + 1));
  return "?";
}

// The shared libraries the process has mapped, each file once.
std::size_t MappedLibraries(pid_t pid) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  std::set<std::string> files;
  for (std::string line; std::getline(maps, line);) {
    const std::size_t slash = line.find('/');
    if (slash != std::string::npos && line.find(".so", slash) != std::string::npos) files.insert(line.substr(slash));
  }
  return files.size();
}

void PrintStart(const char* who, pid_t pid) {
  std::printf("%s at start, empty drawing: resident %s, %zu shared libraries mapped\n", who,
              StatusField(pid, "VmRSS").c_str(), MappedLibraries(pid));
}

// vim on an empty file in the directory, if it is installed.
void VimAtStart(const std::string& directory) {
  if (std::system("command -v vim >/dev/null 2>&1") != 0) {
    std::printf("vim: not installed\n");
    return;
  }
  PtyOptions o;
  o.program = "/bin/sh";
  o.args = {"-c", "exec vim --clean NEW.TXT"};
  o.directory = directory;
  PtySession s(o);
  if (s.WaitForText("NEW.TXT")) PrintStart("vim --clean", s.pid());
  s.Send("\x1b:q!\r");
  s.WaitExit();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: peak_memory PATH-TO-VELMOR\n");
    return 2;
  }
  char pattern[] = "/tmp/velmor-memory-XXXXXX";
  if (!mkdtemp(pattern)) return 2;
  int result = 1;
  {
    PtyOptions o;
    o.program = std::filesystem::absolute(argv[1]).string();
    o.args = {"NEW.ANS"};
    o.directory = pattern;
    o.env.push_back({"XDG_STATE_HOME", std::string(pattern) + "/.state"});  // not the user's own
    PtySession s(o);
    if (s.WaitForText("Press Alt-H for Help")) {
      PrintStart("Velmor", s.pid());
      std::string keys;
      for (int i = 0; i < 500; ++i) keys += static_cast<char>('a' + i % 26);
      keys += "\x1b[H\x1b[B\x1b[B\x1bOP\x1b[1;3Q\x1b[15~";
      s.Send(keys);
      s.WaitFor([](const VirtualTerminal& vt) { return vt.Text(3, 2, 9) == "(  2,  1)"; });
      std::printf("Velmor after 500 keys and the menus: peak resident (VmHWM) %s, resident now %s\n",
                  StatusField(s.pid(), "VmHWM").c_str(), StatusField(s.pid(), "VmRSS").c_str());
      s.Send("\x1bx");
      // The drawing has changes: the exit asks with its own header.
      if (s.WaitFor([](const VirtualTerminal& vt) { return vt.Contains("[ Exit: drawing not saved ]"); })) s.Send("y");
      auto status = s.WaitExit();
      result = status && status->code == 0 ? 0 : 1;
    } else {
      std::fprintf(stderr, "the editor did not start:\n%s", s.Dump().c_str());
    }
  }
  VimAtStart(pattern);
  std::filesystem::remove_all(pattern);
  return result;
}
