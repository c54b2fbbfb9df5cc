// The interpreter's load rate: every screen file of the shared corpus, one after the other, drawn
// by the interpreter with the music off, in MB/s, beside libvterm's rate on the same bytes in the
// same run (skipped when the corpus is absent); the load as it was before its rules for real
// files (back quotes as ESC, the combined reading) against the load with them (the end of the
// screen data and its record, the dialect by name, bare line feeds, typed escapes), on the
// concatenated corpus and file by file; and the cost of ESC[255@, row shifts by a count.
#include <benchmark/benchmark.h>
#include <vterm.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "platform/base/document.h"
#include "screenfile/interpreter.h"
#include "screenfile/screen_file.h"

namespace fs = std::filesystem;

namespace {

struct CorpusFile {
  std::string name;
  std::string bytes;
};

// Every file of the corpus in the order of their paths; none without a corpus.
const std::vector<CorpusFile>& CorpusFiles() {
  static const std::vector<CorpusFile> files = [] {
    const fs::path corpus = fs::path(VELMOR_SHARED_DIR) / "corpus";
    std::vector<CorpusFile> all;
    if (!fs::is_directory(corpus)) return all;
    std::vector<fs::path> paths;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(corpus))
      if (e.is_regular_file()) paths.push_back(e.path());
    std::sort(paths.begin(), paths.end());
    for (const fs::path& f : paths) {
      std::ifstream in(f, std::ios::binary);
      all.push_back({f.filename().string(), std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())});
    }
    return all;
  }();
  return files;
}

// The corpus's files concatenated; empty without a corpus.
const std::string& CorpusBytes() {
  static const std::string bytes = [] {
    std::string all;
    for (const CorpusFile& f : CorpusFiles()) all += f.bytes;
    return all;
  }();
  return bytes;
}

std::span<const std::uint8_t> AsBytes(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Skips the benchmark when there is no corpus; true when it may run.
bool HaveCorpus(benchmark::State& state) {
  if (!CorpusBytes().empty()) return true;
  state.SkipWithError("no corpus in the shared directory");
  return false;
}

void ReportRate(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * CorpusBytes().size()));
}

// The corpus through the interpreter onto a document, as one file: no bell, no music.
void BM_VelmorLoad(benchmark::State& state) {
  if (!HaveCorpus(state)) return;
  const std::string& bytes = CorpusBytes();
  int rows = 0;
  for (auto _ : state) {
    Document doc;
    TermInterpreter term(doc);
    term.Write(bytes);
    term.Finish();
    rows = doc.Rows();
    benchmark::DoNotOptimize(doc.At(1, 1));
  }
  ReportRate(state);
  state.counters["rows"] = rows;
}
BENCHMARK(BM_VelmorLoad)->Unit(benchmark::kMillisecond);

// The load as it was: every back quote read as ESC, the original combined reading, in cyan.
void BM_LoadBeforeTheRules(benchmark::State& state) {
  if (!HaveCorpus(state)) return;
  for (auto _ : state) {
    std::string bytes = CorpusBytes();
    std::replace(bytes.begin(), bytes.end(), '`', '\x1b');
    Document doc;
    TermInterpreter term(doc);
    term.Write(bytes);
    term.Finish();
    benchmark::DoNotOptimize(doc.At(1, 1));
  }
  ReportRate(state);
}
BENCHMARK(BM_LoadBeforeTheRules)->Unit(benchmark::kMillisecond);

// The load with its rules on the same bytes as one ANSI file: the end of the screen data, the
// search for a CR and an ESC, the ANSI dialect. Every ^Z that a record's letters follow would end
// the data there, so each file's ^Z becomes a blank.
void BM_LoadWithTheRules(benchmark::State& state) {
  if (!HaveCorpus(state)) return;
  static const std::string bytes = [] {
    std::string all = CorpusBytes();
    std::replace(all.begin(), all.end(), '\x1a', ' ');
    return all;
  }();
  for (auto _ : state) {
    Document doc;
    const ScreenRead read = ReadScreen(AsBytes(bytes), "corpus.ans", doc);
    benchmark::DoNotOptimize(read.attr);
  }
  ReportRate(state);
}
BENCHMARK(BM_LoadWithTheRules)->Unit(benchmark::kMillisecond);

// The load with its rules file by file, each under its own name, each on a fresh document.
void BM_LoadWithTheRulesFileByFile(benchmark::State& state) {
  if (!HaveCorpus(state)) return;
  for (auto _ : state) {
    for (const CorpusFile& f : CorpusFiles()) {
      Document doc;
      const ScreenRead read = ReadScreen(AsBytes(f.bytes), f.name, doc);
      benchmark::DoNotOptimize(read.attr);
    }
  }
  ReportRate(state);
}
BENCHMARK(BM_LoadWithTheRulesFileByFile)->Unit(benchmark::kMillisecond);

// The same bytes through libvterm's parser, state and screen on an 80 x 25 terminal.
void BM_LibvtermLoad(benchmark::State& state) {
  if (!HaveCorpus(state)) return;
  const std::string& bytes = CorpusBytes();
  for (auto _ : state) {
    VTerm* vt = vterm_new(25, 80);
    VTermScreen* screen = vterm_obtain_screen(vt);
    vterm_screen_reset(screen, 1);
    vterm_input_write(vt, bytes.data(), bytes.size());
    VTermScreenCell cell;
    vterm_screen_get_cell(screen, VTermPos{0, 0}, &cell);
    benchmark::DoNotOptimize(cell);
    vterm_free(vt);
  }
  ReportRate(state);
}
BENCHMARK(BM_LibvtermLoad)->Unit(benchmark::kMillisecond);

// Insertions of 255 blanks at the start of a row, each followed by a character: a row shifted once
// per sequence, not once per cell.
const std::string& InsertBytes() {
  static const std::string bytes = [] {
    std::string s;
    for (int i = 0; i < 20000; ++i) s += "\x1b[255@x\r";
    return s;
  }();
  return bytes;
}

void BM_VelmorInsert255(benchmark::State& state) {
  for (auto _ : state) {
    Document doc;
    TermInterpreter term(doc);
    term.Write(InsertBytes());
    benchmark::DoNotOptimize(doc.At(1, 1));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * InsertBytes().size()));
}
BENCHMARK(BM_VelmorInsert255)->Unit(benchmark::kMillisecond);

void BM_LibvtermInsert255(benchmark::State& state) {
  for (auto _ : state) {
    VTerm* vt = vterm_new(25, 80);
    vterm_screen_reset(vterm_obtain_screen(vt), 1);
    vterm_input_write(vt, InsertBytes().data(), InsertBytes().size());
    vterm_free(vt);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * InsertBytes().size()));
}
BENCHMARK(BM_LibvtermInsert255)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
