// The undo history's costs: the memory a step takes and a thousand steps take, and the time of
// an undo (and its redo) on a drawing of a thousand rows.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>

#include "editor/undo.h"

namespace {

constexpr int Rows = 1000;

// A drawing of a thousand rows with something in every row.
Document TallDrawing() {
  Document doc(Rows);
  for (int y = 1; y <= Rows; ++y)
    for (int x = 1; x <= DrawingCols; x += 3) doc.Put(x, y, Cell{static_cast<std::uint8_t>('a' + (x + y) % 26), 0x1E});
  return doc;
}

// A thousand changes of one cell each, every one a step of its own (the cursor jumps between
// them, so no two are joined): the heap they take in all and per step.
void BM_UndoMemoryForAThousandSteps(benchmark::State& state) {
  std::size_t total = 0;
  for (auto _ : state) {
    Document doc = TallDrawing();
    const std::size_t before = mallinfo2().uordblks;
    auto history = std::make_unique<UndoHistory>(doc);
    const std::size_t copy = mallinfo2().uordblks - before;
    for (int i = 0; i < 1000; ++i) {
      const int y = 1 + (i * 37) % Rows;
      doc.Put(5, y, Cell{'#', 0x4F});
      history->Record(doc, {5, y}, {6, y}, false);
    }
    total = mallinfo2().uordblks - before - copy;
    benchmark::DoNotOptimize(history.get());
  }
  state.counters["bytes_1000_steps"] = static_cast<double>(total);
  state.counters["bytes_per_step"] = static_cast<double>(total) / 1000;
}
BENCHMARK(BM_UndoMemoryForAThousandSteps)->Unit(benchmark::kMillisecond);

// Undoing and redoing a one-row change on a drawing of a thousand rows.
void BM_UndoAndRedoOnAThousandRows(benchmark::State& state) {
  Document doc = TallDrawing();
  UndoHistory history(doc);
  doc.Put(40, 500, Cell{'#', 0x4F});
  history.Record(doc, {40, 500}, {41, 500}, false);
  CursorAt at;
  for (auto _ : state) {
    history.Undo(doc, at);
    history.Redo(doc, at);
  }
  state.counters["undo_and_redo"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UndoAndRedoOnAThousandRows)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
