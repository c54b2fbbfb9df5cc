// Conversion throughput over the shared corpus: `velmor convert` of every screen to Avatar in one
// process for the whole batch, against one process per file, in files/s and MB/s of input (the
// outputs flushed to the disk as every conversion flushes them); and the time of one PNG export
// per screen, in the process. Skipped when the corpus is absent.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "screenfile/save_targets.h"
#include "screenfile/screen_file.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// The corpus's screens copied under names of their own (several share a name in different
// folders), in a directory that goes with the program; and a directory for the outputs.
struct Staged {
  fs::path root, inputs, outputs;
  std::vector<std::string> files;  // the copies' paths
  std::vector<std::string> bytes;  // their contents, for the in-process export
  std::size_t totalBytes = 0;
  Staged() {
    const fs::path corpus = fs::path(VELMOR_SHARED_DIR) / "corpus";
    if (!fs::is_directory(corpus)) return;
    std::string pattern = (fs::temp_directory_path() / "velmorBenchXXXXXX").string();
    if (!mkdtemp(pattern.data())) return;
    root = pattern;
    inputs = root / "in";
    outputs = root / "out";
    fs::create_directories(inputs);
    fs::create_directories(outputs);
    std::vector<fs::path> paths;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(corpus))
      if (e.is_regular_file() && e.path().parent_path() != corpus) paths.push_back(e.path());
    std::sort(paths.begin(), paths.end());
    for (std::size_t i = 0; i < paths.size(); ++i) {
      std::string prefix = std::to_string(i);
      prefix.insert(0, 3 - std::min<std::size_t>(3, prefix.size()), '0');
      const fs::path copy = inputs / (prefix + "-" + paths[i].filename().string());
      fs::copy_file(paths[i], copy);
      files.push_back(copy.string());
      std::ifstream in(paths[i], std::ios::binary);
      bytes.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      totalBytes += bytes.back().size();
    }
  }
  ~Staged() {
    std::error_code ec;
    if (!root.empty()) fs::remove_all(root, ec);
  }
};

const Staged& Corpus() {
  static const Staged staged;
  return staged;
}

bool HaveCorpus(benchmark::State& state) {
  if (!Corpus().files.empty()) return true;
  state.SkipWithError("no corpus in the shared directory");
  return false;
}

// Runs velmor with the arguments, its standard error thrown away; its exit code.
int RunVelmor(const std::vector<std::string>& args) {
  std::vector<char*> argv{const_cast<char*>(VELMOR_BINARY)};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, VELMOR_BINARY, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void ReportCorpus(benchmark::State& state) {
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * Corpus().files.size()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Corpus().totalBytes));
}

// Every screen to Avatar, one process for the whole batch.
void BM_ConvertBatchInOneProcess(benchmark::State& state) {
  if (!HaveCorpus(state)) return;
  std::vector<std::string> args = {"convert", "--force", "-o", Corpus().outputs.string(), "--to", "avt"};
  args.insert(args.end(), Corpus().files.begin(), Corpus().files.end());
  for (auto _ : state)
    if (RunVelmor(args) > 1) state.SkipWithError("velmor convert failed");
  ReportCorpus(state);
}
BENCHMARK(BM_ConvertBatchInOneProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every screen to Avatar, one process for each file.
void BM_ConvertOneProcessPerFile(benchmark::State& state) {
  if (!HaveCorpus(state)) return;
  for (auto _ : state)
    for (const std::string& file : Corpus().files)
      if (RunVelmor({"convert", "--force", "-o", Corpus().outputs.string(), "--to", "avt", file}) > 1)
        state.SkipWithError("velmor convert failed");
  ReportCorpus(state);
}
BENCHMARK(BM_ConvertOneProcessPerFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// One screen's PNG export in the process: the ANSI bytes drawn and encoded by libansilove; each
// item one screen (the few it refuses excepted).
void BM_PngExportPerScreen(benchmark::State& state) {
  if (!HaveCorpus(state)) return;
  std::vector<Document> screens;
  std::vector<ScreenInfo> infos;
  for (std::size_t i = 0; i < Corpus().bytes.size(); ++i) {
    const std::string& b = Corpus().bytes[i];
    Document doc;
    const ScreenRead read = ReadScreen({reinterpret_cast<const std::uint8_t*>(b.data()), b.size()}, Corpus().files[i], doc);
    if (!WritePng(doc, DrawingExtent(doc), SaveAction::None, WriteStyle{read.info.iceColors}).Ok()) continue;
    screens.push_back(doc);
    infos.push_back(read.info);
  }
  std::size_t bytes = 0;
  for (auto _ : state)
    for (std::size_t i = 0; i < screens.size(); ++i)
      bytes += WritePng(screens[i], DrawingExtent(screens[i]), SaveAction::None, WriteStyle{infos[i].iceColors}).bytes.size();
  benchmark::DoNotOptimize(bytes);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * screens.size()));
  state.counters["screens"] = static_cast<double>(screens.size());
}
BENCHMARK(BM_PngExportPerScreen)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
