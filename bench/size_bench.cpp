// What a drawing's size costs: a typed character's step in the undo history (the cell written,
// the step recorded and joined), a command that changes nothing, and an undo with its redo, at
// 23 and 9,999 rows and at 80 and 1,000 columns; and line ends at the row limit (each one drops
// the first row) against the same line ends below it, beside libvterm's.
#include <benchmark/benchmark.h>
#include <vterm.h>

#include <string>

#include "editor/undo.h"
#include "screenfile/interpreter.h"

namespace {

// A drawing of the benchmark's rows and columns with something in every row.
Document Drawing(const benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0)), cols = static_cast<int>(state.range(1));
  Document doc(rows, Cell{' ', 0x03}, cols);
  for (int y = 1; y <= rows; ++y)
    for (int x = 1; x <= cols; x += 5) doc.Put(x, y, Cell{static_cast<std::uint8_t>('a' + (x + y) % 26), 0x1E});
  return doc;
}

void Label(benchmark::State& state) {
  state.SetLabel(std::to_string(state.range(0)) + " rows, " + std::to_string(state.range(1)) + " columns");
}

// A run of typing on the middle row: each character a cell written and joined to the run's step.
void BM_TypedCharacterStep(benchmark::State& state) {
  Document doc = Drawing(state);
  UndoHistory history(doc);
  const int y = doc.Rows() / 2;
  int x = 1;
  for (auto _ : state) {
    doc.Put(x, y, Cell{static_cast<std::uint8_t>('A' + x % 26), 0x4F});
    history.Record(doc, {x, y}, {x + 1, y}, true);
    if (++x > doc.Cols()) {
      x = 1;
      history.Close();
    }
  }
  Label(state);
}
BENCHMARK(BM_TypedCharacterStep)->ArgsProduct({{23, 9999}, {80, 1000}});

// A command that changes nothing (Home, a cursor key): its record in the history.
void BM_UnchangedCommand(benchmark::State& state) {
  Document doc = Drawing(state);
  UndoHistory history(doc);
  for (auto _ : state) benchmark::DoNotOptimize(history.Record(doc, {5, 5}, {1, 5}, false));
  Label(state);
}
BENCHMARK(BM_UnchangedCommand)->ArgsProduct({{23, 9999}, {80, 1000}});

// An undo and its redo of a one-cell change on the middle row.
void BM_UndoAndRedo(benchmark::State& state) {
  Document doc = Drawing(state);
  UndoHistory history(doc);
  doc.Put(7, doc.Rows() / 2, Cell{'#', 0x4F});
  history.Record(doc, {7, doc.Rows() / 2}, {8, doc.Rows() / 2}, false);
  CursorAt at;
  for (auto _ : state) {
    history.Undo(doc, at);
    history.Redo(doc, at);
  }
  Label(state);
}
BENCHMARK(BM_UndoAndRedo)->ArgsProduct({{23, 9999}, {80, 1000}});

constexpr int LineEnds = 30000;

// Line ends with a character before each, as the interpreter reads them.
std::string LineEndBytes(int count) {
  std::string bytes;
  for (int i = 0; i < count; ++i) bytes += "x\r\n";
  return bytes;
}

// 30,000 line ends on a drawing already at the row limit, the cursor on its last row: every one
// drops the first row.
void BM_LineEndsPastTheLimit(benchmark::State& state) {
  const std::string bytes = LineEndBytes(LineEnds);
  for (auto _ : state) {
    state.PauseTiming();
    Document doc(Document::MaxRows);
    TermInterpreter term(doc);
    term.Write(LineEndBytes(Document::MaxRows));
    state.ResumeTiming();
    term.Write(bytes);
    benchmark::DoNotOptimize(doc.At(1, 1));
  }
  state.SetItemsProcessed(state.iterations() * LineEnds);
}
BENCHMARK(BM_LineEndsPastTheLimit)->Unit(benchmark::kMillisecond);

// The same 30,000 line ends below the limit: three drawings of 10,000 line ends, each growing
// row by row to the limit.
void BM_LineEndsWithinTheLimit(benchmark::State& state) {
  const std::string bytes = LineEndBytes(LineEnds / 3);
  for (auto _ : state) {
    for (int part = 0; part < 3; ++part) {
      Document doc;
      TermInterpreter term(doc);
      term.Write(bytes);
      benchmark::DoNotOptimize(doc.At(1, 1));
    }
  }
  state.SetItemsProcessed(state.iterations() * LineEnds);
}
BENCHMARK(BM_LineEndsWithinTheLimit)->Unit(benchmark::kMillisecond);

// The same 30,000 line ends through libvterm on an 80 x 25 screen (every one past its last row
// scrolls the screen).
void BM_LibvtermLineEnds(benchmark::State& state) {
  const std::string bytes = LineEndBytes(LineEnds);
  for (auto _ : state) {
    VTerm* vt = vterm_new(25, 80);
    vterm_screen_reset(vterm_obtain_screen(vt), 1);
    vterm_input_write(vt, bytes.data(), bytes.size());
    vterm_free(vt);
  }
  state.SetItemsProcessed(state.iterations() * LineEnds);
}
BENCHMARK(BM_LibvtermLineEnds)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
