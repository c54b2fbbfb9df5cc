// velmor [FILE|PATTERN]: the BBS screen editor.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/editor_main.h"
#include "platform/pc/arena.h"
#include "platform/base/cp437.h"
#include "platform/base/process_signals.h"
#include "platform/terminal/terminal_console.h"

namespace {

constexpr const char* Usage =
    "Usage: velmor [FILE|PATTERN]\n"
    "An editor for BBS screens: colour text screens in the PC's graphic characters.\n"
    "\n"
    "FILE      a screen file to load (ANSI, Avatar or ANSI music)\n"
    "PATTERN   a wildcard such as '*.ANS': choose the file from a list\n"
    "          (without an argument the list shows the current directory's *.A* files)\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "  -V, --version  show the version and exit\n"
    "\n"
    "Inside the editor, Alt-H lists the command keys and Alt-X ends the program.\n";

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
      std::fputs(Usage, stdout);
      return 0;
    }
    if (!std::strcmp(argv[i], "--version") || !std::strcmp(argv[i], "-V")) {
      std::puts("velmor 0.04");
      return 0;
    }
    if (!std::strcmp(argv[i], "--") && i + 1 < argc) {
      args.push_back(Utf8ToCp437(argv[i + 1]));
      break;
    }
    args.push_back(Utf8ToCp437(argv[i]));
  }
  // A write to a closed pipe or past `ulimit -f` fails and is reported like any failed write.
  IgnoreWriteSignals();
  std::string error;
  auto console = MakeTerminalConsole(error);
  if (!console) {
    std::fprintf(stderr, "velmor: %s\n", error.c_str());
    return 2;
  }
  SetConsole(console.get());
  ArenaInit();
  int code = RunEditor(args);
  console.reset();
  return code;
}
