// The interpreter's load rate: every screen file of the shared corpus, one after the other, drawn
// by the interpreter with the music off, in MB/s, beside libvterm's rate on the same bytes in the
// same run (skipped when the corpus is absent); the load as it was before its rules for real
// files (back quotes as ESC, the combined reading) against the load with them (the end of the
// screen data and its record, the dialect by name, bare line feeds, typed escapes), on the
// concatenated corpus and file by file; and inputs that once were slower than libvterm (ESC[255@,
// positions, long and many parameters, line ends at the row limit), beside it on the same bytes.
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

// Inputs that once were slower than libvterm, each beside libvterm on the same bytes: ESC[255@
// (insertions of 255 blanks at the start of a row, each followed by a character: a row shifted
// once per sequence, not once per cell), positions, parameters of many digits, sequences of many
// parameters, and line ends at the drawing's row limit.
std::string Repeated(std::string_view piece, int times) {
  std::string s;
  s.reserve(piece.size() * static_cast<std::size_t>(times));
  for (int i = 0; i < times; ++i) s += piece;
  return s;
}

const std::string& InsertBytes() {
  static const std::string bytes = Repeated("\x1b[255@x\r", 20000);
  return bytes;
}
const std::string& PositionBytes() {
  static const std::string bytes = Repeated("\x1b[1;1H", 100000);
  return bytes;
}
const std::string& LongParamBytes() {
  static const std::string bytes =
      Repeated("\x1b[" + std::string(40, '0') + "1;" + std::string(40, '0') + "31m" + "\x1b[" + std::string(60, '0') + "5Cx", 5000);
  return bytes;
}
// Sixteen parameters, as many as libvterm takes.
const std::string& ManyParamBytes() {
  static const std::string bytes = Repeated("\x1b[0;1;5;7;0;31;42;1;33;44;0;36;40;5;1;37m#", 10000);
  return bytes;
}
// The cursor sent to the last row, then line ends: a drawing at its limit scrolls on each.
const std::string& LimitScrollBytes() {
  static const std::string bytes = "\x1b[9999H" + Repeated("x\r\n", 30000);
  return bytes;
}

void ReportRateOf(benchmark::State& state, const std::string& bytes) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

// The bytes through the interpreter, onto a fresh document each time, or, for rows, onto one
// drawing of that many rows kept from one time to the next.
void BM_VelmorBytes(benchmark::State& state, const std::string& (*bytes)(), int rows) {
  Document kept(rows);
  for (auto _ : state) {
    Document fresh;
    TermInterpreter term(rows > Document::MinRows ? kept : fresh);
    term.Write(bytes());
    benchmark::DoNotOptimize(fresh.At(1, 1));
    benchmark::DoNotOptimize(kept.At(1, 1));
  }
  ReportRateOf(state, bytes());
}

// The same bytes through libvterm's parser, state and screen on an 80 x 25 terminal.
void BM_LibvtermBytes(benchmark::State& state, const std::string& (*bytes)(), int) {
  for (auto _ : state) {
    VTerm* vt = vterm_new(25, 80);
    vterm_screen_reset(vterm_obtain_screen(vt), 1);
    vterm_input_write(vt, bytes().data(), bytes().size());
    vterm_free(vt);
  }
  ReportRateOf(state, bytes());
}

BENCHMARK_CAPTURE(BM_VelmorBytes, Insert255, InsertBytes, Document::MinRows)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LibvtermBytes, Insert255, InsertBytes, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_VelmorBytes, Positions, PositionBytes, Document::MinRows)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LibvtermBytes, Positions, PositionBytes, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_VelmorBytes, LongParams, LongParamBytes, Document::MinRows)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LibvtermBytes, LongParams, LongParamBytes, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_VelmorBytes, ManyParams, ManyParamBytes, Document::MinRows)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LibvtermBytes, ManyParams, ManyParamBytes, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_VelmorBytes, ScrollAtTheLimit, LimitScrollBytes, Document::MaxRows)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LibvtermBytes, ScrollAtTheLimit, LimitScrollBytes, 0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
