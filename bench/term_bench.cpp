// The terminal backend's costs: bytes per frame and time per key, with the real editor loop
// between the decoder and the renderer.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <filesystem>
#include <memory>
#include <string>

#include "app/editor_main.h"
#include "platform/base/document.h"
#include "platform/pc/arena.h"
#include "platform/pc/console.h"
#include "platform/terminal/term_input.h"
#include "platform/terminal/term_output.h"
#include "platform/pc/video.h"

namespace {

// A console whose terminal is in memory: input bytes go through the decoder, frames through
// the renderer, and the bytes of every frame are counted. When its input runs out it ends the
// program.
class MemoryTerminal : public Console {
 public:
  // As a terminal that has said where its cursor stood: frames may use the saved cursor.
  MemoryTerminal() { shown_.savedCursorFree = true; }
  std::deque<std::string> input;  // one read of terminal input each
  std::size_t frames = 0, bytes = 0, lastFrameBytes = 0, firstFrameBytes = 0;

  std::chrono::steady_clock::time_point firstRead, lastRead;  // the timed input's start, the end of input
  std::size_t timedFrom = 0;  // the reads before this one set the editor up, outside the time
  std::size_t reads = 0;

  ConsoleEvent ReadEvent() override {
    Present();
    for (;;) {
      if (auto in = decoder_.Next(); in && in->kind == TermInput::Event) return in->event;
      if (input.empty()) {
        lastRead = std::chrono::steady_clock::now();
        Halt(0);
      }
      if (reads++ == timedFrom) firstRead = std::chrono::steady_clock::now();
      decoder_.Feed(input.front());
      input.pop_front();
    }
  }
  bool EventPending() override { return false; }
  void Present() override {
    std::string out = RenderFrame(shown_, ComposeFrame(Video), ColorMode::TrueColor);
    if (frames == 0) firstFrameBytes = out.size();
    ++frames;
    bytes += out.size();
    lastFrameBytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  void Bell() override {}
  void Delay(unsigned) override {}
  std::uint64_t Milliseconds() override { return 0; }
  void Sound(unsigned) override {}
  void NoSound() override {}
  bool HasMouse() const override { return true; }
  bool HasColor() const override { return true; }
  void SuspendForChild() override {}
  void ResumeAfterChild() override {}
  void SaveTerminalCursor() override {}
  void RestoreTerminalCursor() override {}

 private:
  TermDecoder decoder_;
  TermState shown_;
};

const std::vector<std::string> Args = {"/nonexistent-velmor-bench/none.ans"};

// Bytes of the editor's first frame (a full repaint of the start-up screen).
void BM_FirstFrameBytes(benchmark::State& state) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    MemoryTerminal term;
    SetConsole(&term);
    ArenaInit();
    RunEditor(Args);
    bytes = term.firstFrameBytes;
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_FirstFrameBytes)->Unit(benchmark::kMicrosecond);

// Typing: each key's bytes from the terminal through the decoder, the editor and the renderer;
// reports the bytes of one typed character's frame and the time per key.
void BM_TypeKeys(benchmark::State& state) {
  const int keys = 2000;
  std::size_t frameBytes = 0;
  for (auto _ : state) {
    MemoryTerminal term;
    for (int i = 0; i < keys; ++i) term.input.push_back(std::string(1, static_cast<char>('a' + i % 26)));
    SetConsole(&term);
    ArenaInit();
    RunEditor(Args);
    frameBytes = (term.bytes - term.firstFrameBytes) / keys;
  }
  state.counters["bytes_per_char"] = static_cast<double>(frameBytes);
  state.counters["time_per_key"] =
      benchmark::Counter(static_cast<double>(keys) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TypeKeys)->Unit(benchmark::kMillisecond);

// Cursor keys in the escape-sequence forms: decoding plus a cursor move per frame.
void BM_CursorKeys(benchmark::State& state) {
  const int keys = 2000;
  const char* seqs[] = {"\x1b[C", "\x1b[B", "\x1bOD", "\x1b[1;5C", "\x1b[A"};
  for (auto _ : state) {
    MemoryTerminal term;
    for (int i = 0; i < keys; ++i) term.input.push_back(seqs[i % 5]);
    SetConsole(&term);
    ArenaInit();
    RunEditor(Args);
  }
  state.counters["time_per_key"] =
      benchmark::Counter(static_cast<double>(keys) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CursorKeys)->Unit(benchmark::kMillisecond);

// A change of every cell (character and attribute) between two frames, in both directions: from
// the shades in sixteen backgrounds to the letters in one colour, and back. The two cost different
// numbers of bytes, so each has its own figure; the time is for the pair of frames.
void BM_FullScreenChange(benchmark::State& state) {
  TermFrame shades, letters;
  for (int y = 0; y < ScreenRows; ++y)
    for (int x = 0; x < ScreenCols; ++x) {
      shades.At(x + 1, y + 1) = Cell{static_cast<std::uint8_t>(0xB0 + (x + y) % 4), static_cast<std::uint8_t>(0x10 + x % 16)};
      letters.At(x + 1, y + 1) = Cell{static_cast<std::uint8_t>('A' + (x * y) % 26), 0x1E};
    }
  TermState shown;
  RenderFrame(shown, shades, ColorMode::TrueColor);
  std::size_t toLetters = 0, toShades = 0;
  for (auto _ : state) {
    std::string out = RenderFrame(shown, letters, ColorMode::TrueColor);
    toLetters = out.size();
    benchmark::DoNotOptimize(out.data());
    out = RenderFrame(shown, shades, ColorMode::TrueColor);
    toShades = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes_to_letters"] = static_cast<double>(toLetters);
  state.counters["bytes_to_shades"] = static_cast<double>(toShades);
}
BENCHMARK(BM_FullScreenChange)->Unit(benchmark::kMicrosecond);

// Scrolling the view of a tall drawing by one notch of the wheel (three rows): the bytes of the
// frame that follows.
void BM_ScrollViewThreeRows(benchmark::State& state) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    MemoryTerminal term;
    for (int row = 0; row < 60; ++row) {
      std::string line;
      for (int x = 0; x < 80; ++x) line += static_cast<char>('!' + (x * 7 + row * 3) % 90);
      term.input.push_back(line);  // a whole row: the cursor wraps, and the drawing grows
    }
    term.input.push_back("\x1b[1;5H");        // Ctrl-Home: the view at the drawing's top
    term.input.push_back("\x1b[<65;40;12M");  // one notch of the wheel down
    SetConsole(&term);
    ArenaInit();
    RunEditor(Args);
    bytes = term.lastFrameBytes;
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ScrollViewThreeRows)->Unit(benchmark::kMillisecond);

// A screen file of the given number of rows, each with text, in the benchmark's state directory.
std::string DrawingFile(int rows) {
  const std::string name = std::string(std::getenv("XDG_STATE_HOME")) + "/rows" + std::to_string(rows) + ".ans";
  std::ofstream out(name, std::ios::binary);
  for (int y = 1; y <= rows; ++y) out << "row " << y << " of the drawing" << (y < rows ? "\r\n" : "");
  return name;
}

// Keys by kind, each from the drawing's top left: typed characters (a change of one cell; sixty
// on the first row, then Home), Home (no change), Down and Up, Ctrl-PgDn and Ctrl-PgUp (the view
// scrolls a window), and a typed character undone (Alt-Backspace) and redone (Alt-N).
std::vector<std::string> TypedRow() {
  std::vector<std::string> keys;
  for (int i = 0; i < 60; ++i) keys.push_back(std::string(1, static_cast<char>('a' + i % 26)));
  keys.push_back("\x1b[H");
  return keys;
}
const std::vector<std::vector<std::string>> KeyKinds = {
    TypedRow(), {"\x1b[H"}, {"\x1b[B", "\x1b[A"}, {"\x1b[6;5~", "\x1b[5;5~"}, {"x", "\x1b\x7f", "\x1bn"}};
const char* const KindNames[] = {"typed character", "Home", "Down and Up", "Ctrl-PgDn and PgUp", "typing, undo, redo"};

// Alt-T's form with the drawing's width made cols: Tab to the width past title, author and group,
// the field cleared with Ctrl-Y, the number typed, Enter.
std::vector<std::string> WidthKeys(int cols) {
  return {"\x1bt", "\t", "\t", "\t", "\x1b[C", "\x19", std::to_string(cols), "\r"};
}

// A thousand keys of one kind on a drawing of 23 or of 9,999 rows, 80 or 1,000 columns (loaded and
// made that wide first, outside the time), from the terminal's bytes to the flushed frame. The
// time per key should not grow with the drawing's size.
void BM_KeyBySize(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0)), cols = static_cast<int>(state.range(2));
  const std::vector<std::string>& kind = KeyKinds[static_cast<std::size_t>(state.range(1))];
  const int keys = 1000;
  const std::vector<std::string> args = {DrawingFile(rows)};
  double seconds = 0;
  std::size_t bytes = 0;
  for (auto _ : state) {
    MemoryTerminal term;
    if (cols != DefaultDrawingCols)
      for (const std::string& k : WidthKeys(cols)) term.input.push_back(k);
    term.input.push_back("\x1b[1;5H");  // Ctrl-Home: the load left the cursor at the drawing's end
    term.timedFrom = term.input.size();
    for (int i = 0; i < keys; ++i) term.input.push_back(kind[static_cast<std::size_t>(i) % kind.size()]);
    SetConsole(&term);
    ArenaInit();
    RunEditor(args);
    const double taken = std::chrono::duration<double>(term.lastRead - term.firstRead).count();
    state.SetIterationTime(taken);
    seconds += taken;
    bytes = term.bytes - term.firstFrameBytes;
    // The run ended without a clean exit: its recovery snapshot goes, so the next run starts on
    // the drawing rather than on the offer to bring it back.
    std::filesystem::remove_all(std::string(std::getenv("XDG_STATE_HOME")) + "/velmor");
  }
  state.counters["bytes_per_key"] = static_cast<double>(bytes) / keys;
  state.SetLabel(std::string(KindNames[state.range(1)]) + ", " + std::to_string(rows) + " rows, " + std::to_string(cols) + " columns");
  state.counters["us_per_key"] = seconds * 1e6 / (static_cast<double>(keys) * static_cast<double>(state.iterations()));
}
// The view's scroll is measured on 46 rows against 9,999: 23 rows leave the view nothing to scroll.
BENCHMARK(BM_KeyBySize)
    ->ArgsProduct({{23, 9999}, {0, 1, 2, 4}, {80, 1000}})
    ->ArgsProduct({{46, 9999}, {3}, {80, 1000}})
    ->Iterations(20)  // each run loads its drawing first: a fixed count keeps that time bounded
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The heap a drawing of 1,000 rows takes.
void BM_DocumentMemory(benchmark::State& state) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::size_t before = mallinfo2().uordblks;
    auto doc = std::make_unique<Document>(1000);
    bytes = mallinfo2().uordblks - before;
    benchmark::DoNotOptimize(doc.get());
  }
  state.counters["bytes_1000_rows"] = static_cast<double>(bytes);
}
BENCHMARK(BM_DocumentMemory)->Unit(benchmark::kMicrosecond);

// The decoder alone on a mix of keys, mouse reports and UTF-8.
void BM_DecodeMix(benchmark::State& state) {
  const std::string mix = "abc\x1b[A\x1b[1;5P\x1bx\xe2\x94\x8c\x1b[<35;10;5M\x1b[<0;10;5M\x1b[<0;10;5m\r";
  std::size_t events = 0;
  for (auto _ : state) {
    TermDecoder d;
    d.Feed(mix);
    while (d.Next()) ++events;
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * mix.size()));
  benchmark::DoNotOptimize(events);
}
BENCHMARK(BM_DecodeMix);

}  // namespace

// The editor keeps its recovery snapshots in a directory of the benchmark's own, removed at the
// end, never in the user's.
int main(int argc, char** argv) {
  char state[] = "/tmp/velmor-bench-state-XXXXXX";
  if (!mkdtemp(state)) return 2;
  setenv("XDG_STATE_HOME", state, 1);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(state);
  return 0;
}
