#include "convert/converter.h"

#include <map>

#include "platform/dos/dos_files.h"
#include "platform/host/host_files.h"
#include "platform/host/replace_file.h"
#include "screenfile/save_targets.h"
#include "screenfile/screen_file.h"

namespace {

using Failure = HostFileRead::Failure;

// What a host path is made of: the directory with its separator ("" for none), the name without
// its last extension, and that extension with its dot ("" for none; a leading dot is no
// extension).
struct HostName {
  std::string dir, base, ext;
};
HostName SplitHostName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  HostName n;
  n.dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::size_t dot = file.rfind('.');
  n.base = dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
  n.ext = dot == std::string::npos || dot == 0 ? "" : file.substr(dot);
  return n;
}

std::string InCapitals(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

std::string InSmallLetters(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

bool HasCapital(std::string_view s) {
  for (char c : s)
    if (c >= 'A' && c <= 'Z') return true;
  return false;
}

// The name of an input's output in a directory: its name with the format's extension.
std::string OutputInDirectory(const std::string& dir, const std::string& input, const ScreenFormat& format) {
  const HostName in = SplitHostName(input);
  std::string ext = format.extensions.empty() ? "." + std::string(format.name) : std::string(format.extensions.front());
  // The case follows the input's extension, and its base only when there is no extension:
  // "LOGO.ans" gets small letters, "logo.Ans" all capitals, since one capital is enough.
  ext = HasCapital(in.ext.empty() ? in.base : in.ext) ? InCapitals(ext) : InSmallLetters(ext);
  // The input's own directory is dropped, so a/x.ans and b/x.ans come out as the same path;
  // RunConversion settles which of them gets it.
  return dir + (dir.ends_with('/') ? "" : "/") + in.base + ext;
}

// Why an input could not be read.
std::string ReadFailureText(const HostFileRead& read) {
  switch (read.failed) {
    case Failure::None: break;
    case Failure::NotFound: return "no such file";
    case Failure::IsDirectory: return "is a directory";
    case Failure::NotRegular: return "not a regular file";
    case Failure::TooLarge: return "larger than " + std::to_string(MaxScreenFileBytes >> 20) + " MB";
    case Failure::Locked: return "cannot be read: another program holds it locked";
    case Failure::CannotOpen:
    case Failure::ReadFailed: return "cannot be read: " + read.detail;
  }
  return {};
}

// A picture has no empty form: an empty input still gives a (blank) picture.
bool IsPicture(const ScreenFormat& format) { return format.name == "png"; }

// Puts an output's bytes in place; empty when it was, else why not.
std::string WriteOutput(const ConvertRequest& request, const ConvertJob& job, const std::string& bytes) {
  const ReplaceResult result =
      ReplaceHostFileContent(job.output, bytes, request.force ? ExistingFile::Replace : ExistingFile::Keep);
  if (result.error == DosError::FileExists) return job.output + " exists";
  if (!result.Ok()) return "cannot write " + job.output + ": " + DosErrorText(result.error);
  return {};
}

// Converts one file (an empty one into an empty file); empty when it was, else why not.
std::string ConvertOne(const ConvertRequest& request, const ConvertJob& job, std::string_view today) {
  const HostFileRead read = ReadNamedFile(job.input, NameSpelling::Host, MaxScreenFileBytes);
  if (!read.Ok()) return ReadFailureText(read);
  if (!request.force && HostEntryExists(job.output)) return job.output + " exists";
  if (read.bytes.empty() && !IsPicture(*job.format)) return WriteOutput(request, job, {});
  Document doc;
  ScreenReadOptions options;
  options.reader = request.from;
  const HostName in = SplitHostName(job.input);
  const ScreenRead screen = ReadScreen(read.bytes, in.base + in.ext, doc, options);
  if (!screen.Ok()) return screen.failure;
  const std::string date = screen.info.sauce && !screen.info.sauce->date.empty() ? screen.info.sauce->date : std::string(today);
  const HostName out = SplitHostName(job.output);
  const WriteResult written = WriteScreen(*job.format, doc, DrawingExtent(doc), SaveAction::None, screen.info, date,
                                          out.base + out.ext, request.colors, request.nearestColours);
  if (!written.Ok()) return WriteFailureText(*job.format, written);
  return WriteOutput(request, job, written.bytes);
}

}  // namespace

std::variant<ConvertPlan, ConvertUsageError> PlanConversion(const ConvertRequest& request) {
  const bool intoDirectory = IsHostDirectory(request.output);
  if (!intoDirectory && request.inputs.size() > 1)
    return ConvertUsageError{"-o " + request.output + ": several inputs need an existing directory"};
  if (intoDirectory && !request.to)
    return ConvertUsageError{"-o " + request.output + " is a directory: --to FORMAT says what to write into it"};
  const ScreenFormat& format = request.to ? *request.to : FormatForExtension(InCapitals(SplitHostName(request.output).ext));
  ConvertPlan plan;
  for (const std::string& input : request.inputs)
    plan.jobs.push_back({input, intoDirectory ? OutputInDirectory(request.output, input, format) : request.output, &format});
  return plan;
}

int RunConversion(const ConvertRequest& request, const ConvertPlan& plan, const ConvertReport& report,
                  std::string_view today) {
  // The first input of the batch that each output belongs to: a later one never replaces it, even
  // when it could not be written.
  std::map<std::string, std::string> claimed;
  bool allConverted = true;
  for (std::size_t i = 0; i < plan.jobs.size(); ++i) {
    const ConvertJob& job = plan.jobs[i];
    // emplace leaves an existing entry alone and returns it, so owner is the first input with this
    // output. With a/x.ans and b/x.ans both going to out/x.ans, the second fails with "its output
    // out/x.ans is a/x.ans's", even when the request forces replacement.
    const auto [owner, isNew] = claimed.emplace(job.output, job.input);
    const std::string why = isNew ? ConvertOne(request, job, today) : "its output " + job.output + " is " + owner->second + "'s";
    if (!why.empty()) {
      allConverted = false;
      // An empty std::function throws when called, so both callbacks are tested first.
      if (report.failed) report.failed(job.input, why);
    }
    // Failed files count too, so the last call reports the full number of jobs.
    if (report.progress) report.progress(i + 1, plan.jobs.size());
  }
  return allConverted ? 0 : 1;
}
