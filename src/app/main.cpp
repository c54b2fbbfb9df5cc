// velmor [FILE|PATTERN]: the BBS screen editor; velmor convert IN... -o OUT: its conversions.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/editor_main.h"
#include "app/key_map.h"
#include "convert/convert_command.h"
#include "platform/pc/arena.h"
#include "platform/base/cp437.h"
#include "platform/base/process_signals.h"
#include "platform/base/text.h"
#include "platform/terminal/terminal_console.h"

namespace {

// VELMOR_VERSION has to be a string literal, because it is joined to its neighbours at compile
// time.
constexpr const char* Version = "velmor " VELMOR_VERSION "\n";

constexpr const char* Usage =
    "Usage: velmor [--] [FILE|PATTERN]\n"
    "       velmor convert [OPTION]... IN... -o OUT\n"
    "An editor for BBS screens: colour text screens in the PC's graphic characters.\n"
    "\n"
    "FILE      a screen file to load (ANSI, Avatar or ANSI music)\n"
    "PATTERN   a wildcard such as '*.ANS': choose the file from a list\n"
    "          (without an argument the list shows the current directory's *.A* files)\n"
    "\n"
    "  -h, --help       show this help and exit\n"
    "  -V, --version    show the version and exit\n"
    "  --list-commands  list every command's name, keys (the key map's included) and action\n"
    "  --               ends the options: a name after it is a file even if it starts with '-'\n"
    "\n"
    "Inside the editor, Alt-H lists the command keys and Alt-X ends the program.\n"
    "Keys are rebound in $XDG_CONFIG_HOME/velmor/keys (~/.config/velmor/keys), a line each:\n"
    "KEY COMMAND, such as \"Ctrl-S save-whole\" or \"Alt-W none\".\n"
    "velmor convert --help tells how to convert screen files without the editor.\n";

// A usage error: its message and where the help is, exit code 2.
int UsageError(const std::string& message) {
  // The message can quote an argument as typed, still UTF-8, so control characters are escaped
  // before it reaches the terminal.
  std::fprintf(stderr, "velmor: %s\nTry 'velmor --help'.\n", EscapeControls(message, TextBytes::Utf8).c_str());
  return 2;
}

// --list-commands: the command list on standard output, the key map's problems on standard error.
int ListCommands() {
  const KeyMap map = ReadKeyMap(KeyMapPath());
  // Problems stay out of standard output, so a piped list holds commands alone; they do not change
  // the exit code, which is 0 either way.
  for (const KeyMapProblem& p : map.problems) std::fprintf(stderr, "velmor: %s\n", ProblemLine(map.path, p).c_str());
  std::fputs(CommandList(map).c_str(), stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Only the first argument can choose the converter, and the words after it are passed on unread.
  // A file named "convert" can still be edited with `velmor -- convert`.
  if (argc > 1 && !std::strcmp(argv[1], "convert")) return RunConvertCommand({argv + 2, argv + argc}, Version);
  std::vector<std::string> args;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Options act as they are met, left to right: `velmor a.ans --help` prints the help, but
    // `velmor --bad --help` stops at the unknown option.
    if (!optionsEnded && (arg == "--help" || arg == "-h")) {
      std::fputs(Usage, stdout);
      return 0;
    }
    if (!optionsEnded && (arg == "--version" || arg == "-V")) {
      std::fputs(Version, stdout);
      return 0;
    }
    if (!optionsEnded && arg == "--list-commands") return ListCommands();
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
      continue;
    }
    // A lone "-" is one character long, so it passes as a file name.
    if (!optionsEnded && arg.size() > 1 && arg[0] == '-') return UsageError("unknown option " + arg);
    if (!args.empty()) return UsageError("one file at a time: " + arg + " is one too many");
    // The name is CP437 from here on; the error messages above use the argument before this
    // conversion.
    args.push_back(Utf8ToCp437(arg));
  }
  // A write to a closed pipe or past `ulimit -f` fails and is reported like any failed write.
  IgnoreWriteSignals();
  std::string error;
  auto console = MakeTerminalConsole(error);
  if (!console) {
    std::fprintf(stderr, "velmor: %s\n", error.c_str());
    return 2;
  }
  // The console is handed over as a plain pointer while this function keeps ownership, so it must
  // outlive RunEditor.
  SetConsole(console.get());
  ArenaInit();
  int code = RunEditor(args);
  // Comes before the console is destroyed, so that an ending signal does not cut in while it is
  // being taken down.
  HoldEndingSignalsToTheEnd();
  console.reset();
  return code;
}
