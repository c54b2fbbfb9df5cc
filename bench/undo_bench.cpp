// The undo history's costs: the memory a step takes and a thousand steps take, and the time of
// an undo (and its redo) on a drawing of a thousand rows; and the bytes of a recovery snapshot.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>

#include "editor/drawing_snapshot.h"
#include "editor/undo.h"

namespace {

constexpr int Rows = 1000;

// A drawing of a thousand rows with something in every row.
Document TallDrawing() {
  Document doc(Rows);
  for (int y = 1; y <= Rows; ++y)
    for (int x = 1; x <= doc.Cols(); x += 3) doc.Put(x, y, Cell{static_cast<std::uint8_t>('a' + (x + y) % 26), 0x1E});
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

// The bytes one recovery snapshot writes to the disk, for the window's 23 rows and for a thousand.
void BM_RecoverySnapshotBytes(benchmark::State& state) {
  const Document doc = state.range(0) == Rows ? TallDrawing() : Document(ViewRows);
  std::size_t bytes = 0;
  for (auto _ : state) {
    DrawingSnapshot s;
    s.directory = "/home/user/bbs/screens";
    s.file = "/HOME/USER/BBS/SCREENS/WELCOME.ANS";
    s.rows = doc.Rows();
    s.cells = doc.Read(doc.Bounds());
    const std::string encoded = EncodeSnapshot(s);
    bytes = encoded.size();
    benchmark::DoNotOptimize(encoded.data());
  }
  state.counters["bytes_per_snapshot"] = static_cast<double>(bytes);
}
BENCHMARK(BM_RecoverySnapshotBytes)->Arg(ViewRows)->Arg(Rows)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
