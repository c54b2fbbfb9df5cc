// Runs the real editor on a pseudo-terminal, types into it and reports its peak resident memory
// (VmHWM) before ending it: peak_memory PATH-TO-VELMOR
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/pty_session.h"

namespace {

// The value of one field of /proc/PID/status, e.g. "VmHWM:     3120 kB".
std::string StatusField(pid_t pid, const std::string& field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(field + ":", 0) == 0) return line.substr(field.size() + 1);
  return "?";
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
      std::string keys;
      for (int i = 0; i < 500; ++i) keys += static_cast<char>('a' + i % 26);
      keys += "\x1b[H\x1b[B\x1b[B\x1bOP\x1b[1;3Q\x1b[15~";
      s.Send(keys);
      s.WaitFor([](const VirtualTerminal& vt) { return vt.Text(3, 2, 9) == "(  2,  1)"; });
      std::printf("VmHWM (peak resident): %s\nVmRSS (resident now): %s\n", StatusField(s.pid(), "VmHWM").c_str(),
                  StatusField(s.pid(), "VmRSS").c_str());
      s.Send("\x1bx");
      // The drawing has changes: the exit asks with its own header.
      if (s.WaitFor([](const VirtualTerminal& vt) { return vt.Contains("[ Exit: drawing not saved ]"); })) s.Send("y");
      auto status = s.WaitExit();
      result = status && status->code == 0 ? 0 : 1;
    } else {
      std::fprintf(stderr, "the editor did not start:\n%s", s.Dump().c_str());
    }
  }
  std::filesystem::remove_all(pattern);
  return result;
}
