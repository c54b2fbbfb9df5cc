// Running a child program with the editor's memory image swapped out: the arena from its base
// to the heap top goes to the claimed medium, the memory is given back to the system while the
// child runs, and the image is read back afterwards.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Told about the run: kind 0 before the swap; 1 with the memory the child can expect, in KB
// (only for an empty command line); 2 after the run when the command line was not empty or the
// result is not 0; 3 after the run, always.
using SwapNotify = std::function<void(std::uint8_t kind, std::uint16_t value)>;

// The results of SwapExec besides 0 (the child ran) and DOS's error codes (it could not start).
constexpr std::int16_t SwapOutFailed = 1;   // the image could not be moved out; no child ran
constexpr std::int16_t NoSwapStore = -5;    // no medium could be claimed; nothing was done

// Runs a command line with the image swapped out. With useInterpreter, or an empty line, the
// command interpreter runs it (COMSPEC, else SHELL); otherwise the line is a program's path and
// its arguments. When the image cannot be brought back the program ends with exit code 1.
std::int16_t SwapExec(std::string_view commandLine, bool useInterpreter, const SwapNotify& notify,
                      std::string_view swapFileName);

// The command interpreter a shell runs: COMSPEC, else the user's SHELL ("" when neither names one).
std::string CommandInterpreter();

// The program a command line starts and the arguments after its name.
struct ChildCommand {
  std::string path;
  std::vector<std::string> args;
};
ChildCommand ChildCommandFor(std::string_view commandLine, bool useInterpreter);
