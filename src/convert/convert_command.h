// `velmor convert`: the command-line run of the conversion engine, with its messages on standard
// error and its exit code.
#pragma once
#include <string>
#include <vector>

// Runs `velmor convert` with the arguments after "convert"; the exit code (0 every file
// converted, 1 some failed, 2 a usage error). Each failure is one line "velmor: IN: why" on
// standard error; on a terminal a batch of more than one file shows its progress there too.
int RunConvertCommand(const std::vector<std::string>& args, const char* version);
