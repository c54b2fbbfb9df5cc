// `velmor convert`'s command line: the arguments read into what a batch is asked to do, or the
// usage error they make. Nothing here looks at files or the environment; what it needs of them
// is passed in.
#pragma once
#include <string>
#include <variant>
#include <vector>

#include "screenfile/formats.h"
#include "screenfile/writers.h"

// What a conversion batch is asked to do.
struct ConvertRequest {
  std::vector<std::string> inputs;  // host paths, as the shell gives them
  std::string output;               // a file for one input, a directory for any number
  const ScreenFormat* to = nullptr; // --to; empty: the output's extension chooses
  ScreenReader from = nullptr;      // --from; none: each input's record, name and content choose
  bool force = false;               // an existing output is replaced
  TextColors colors = TextColors::Sixteen;  // how the UTF-8 text says colours
  bool nearestColours = false;              // --nearest: exact colours as the nearest palette ones
};

// What the arguments ask for besides a batch.
enum class ConvertInfo { Help, Version };
// A usage error, in words for a line after "velmor convert: ".
struct ConvertUsageError {
  std::string message;
};
using ConvertCommand = std::variant<ConvertRequest, ConvertInfo, ConvertUsageError>;

// Reads the arguments after "convert". noColor is NO_COLOR's value (empty when it is not set):
// set and not empty, the UTF-8 text has no colours unless --truecolor asks for them.
ConvertCommand ParseConvertArguments(const std::vector<std::string>& args, const std::string& noColor);

// The help for `velmor convert`.
extern const char* const ConvertUsage;
