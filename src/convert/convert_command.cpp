#include "convert/convert_command.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "convert/converter.h"
#include "platform/base/process_signals.h"
#include "platform/base/text.h"
#include "platform/terminal/standard_streams.h"
#include "screenfile/screen_file.h"

namespace {

// The progress line on a terminal: written over itself, and wiped before any other line.
class ProgressLine {
 public:
  // Shows how many files are done of how many.
  void Show(std::size_t done, std::size_t all) {
    const std::string text = "velmor: converted " + std::to_string(done) + " of " + std::to_string(all) + " files";
    std::fprintf(stderr, "\r%s", text.c_str());
    shown_ = text.size();
    std::fflush(stderr);
  }
  // Ends the line as the batch's summary, which stays: how many files were converted.
  void Summarize(std::size_t failed, std::size_t all) {
    const std::string text = failed == 0 ? "velmor: converted " + std::to_string(all) + " files"
                                         : "velmor: converted " + std::to_string(all - failed) + " of " +
                                               std::to_string(all) + " files, " + std::to_string(failed) + " failed";
    Wipe();
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
  }
  // Wipes the line, leaving the cursor at its start.
  void Wipe() {
    if (shown_ == 0) return;
    std::fprintf(stderr, "\r%*s\r", static_cast<int>(shown_), "");
    shown_ = 0;
  }
  ~ProgressLine() { Wipe(); }

 private:
  std::size_t shown_ = 0;
};

// A usage error: its message and where the help is, exit code 2.
int UsageError(const std::string& message) {
  std::fprintf(stderr, "velmor convert: %s\nTry 'velmor convert --help'.\n", EscapeControls(message, TextBytes::Utf8).c_str());
  return 2;
}

}  // namespace

int RunConvertCommand(const std::vector<std::string>& args, const char* version) {
  const char* noColor = std::getenv("NO_COLOR");
  const ConvertCommand command = ParseConvertArguments(args, noColor ? noColor : "");
  if (const auto* error = std::get_if<ConvertUsageError>(&command)) return UsageError(error->message);
  if (const auto* info = std::get_if<ConvertInfo>(&command)) {
    std::fputs(*info == ConvertInfo::Help ? ConvertUsage : version, stdout);
    return 0;
  }
  const ConvertRequest& request = std::get<ConvertRequest>(command);
  const auto planned = PlanConversion(request);
  if (const auto* error = std::get_if<ConvertUsageError>(&planned)) return UsageError(error->message);

  // A signal that ends the batch removes the output being written; a write to a closed pipe or
  // past the limit on file sizes fails that file instead of ending the batch.
  RunEndingHooksOnEndingSignals();
  IgnoreWriteSignals();
  ProgressLine progress;
  ConvertReport report;
  std::size_t failures = 0;
  report.failed = [&progress, &failures](const std::string& input, const std::string& why) {
    progress.Wipe();
    ++failures;
    std::fprintf(stderr, "velmor: %s: %s\n", EscapeControls(input, TextBytes::Utf8).c_str(),
                 EscapeControls(why, TextBytes::Utf8).c_str());
  };
  const ConvertPlan& plan = std::get<ConvertPlan>(planned);
  const bool showProgress = plan.jobs.size() > 1 && StandardErrorIsTerminal();
  if (showProgress) report.progress = [&progress](std::size_t done, std::size_t all) { progress.Show(done, all); };
  const int code = RunConversion(request, plan, report, TodaysSauceDate());
  if (showProgress) progress.Summarize(failures, plan.jobs.size());
  return code;
}
