// The conversion engine behind `velmor convert`: each input read as the editor loads it (its
// record, iCE colours and BBS codes; no music, no bells) and written whole in the output's
// format, each file on its own, so that one that fails never stops the batch. It runs without a
// terminal; what it reports goes to the callbacks it is given.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "convert/convert_options.h"

// One input and the output it becomes.
struct ConvertJob {
  std::string input, output;
  const ScreenFormat* format = nullptr;
};

// The jobs of a batch, in the order of the inputs. OUT that is an existing directory takes every
// output, each named after its input (its name without the directory and the last extension)
// with the format's first extension (its name for a format without one), in small letters when
// the input's own extension (or name, without one) has no capital; OUT that is not a directory
// is the output of the one input. The format is --to's, else the one OUT's extension chooses (in
// any case; plain text for any other).
struct ConvertPlan {
  std::vector<ConvertJob> jobs;
};
// The plan for a request, or the usage error it makes: several inputs and OUT no directory, or
// OUT a directory without --to.
std::variant<ConvertPlan, ConvertUsageError> PlanConversion(const ConvertRequest& request);

// Where a batch's reports go.
struct ConvertReport {
  // A file that was not converted, and why ("no such file", "is a directory", "OUT exists",
  // "cannot write OUT: no such directory", "pcboard cannot write cell 3,1: no code for its colour").
  std::function<void(const std::string& input, const std::string& why)> failed;
  // After each file: how many are done of how many in all. May be empty.
  std::function<void(std::size_t done, std::size_t all)> progress;
};

// Runs every job of the plan; the exit code: 0 when every file was converted, 1 when some
// failed. Each output is written to a temporary file beside it and renamed into place, so a
// failed or interrupted conversion leaves no part of a file; an output that exists is replaced
// only when the request forces it. A record is kept where the output's format carries one, its
// date as it was (today's, for a record without one). today is CCYYMMDD.
int RunConversion(const ConvertRequest& request, const ConvertPlan& plan, const ConvertReport& report,
                  std::string_view today);
