// Fuzz target for the ANSI/Avatar interpreter: any bytes, cut anywhere, leave every cell outside
// the editing window as it was and give the same cells, cursor, colour and tones as the bytes
// fed whole.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "editor/state.h"
#include "platform/pc/arena.h"
#include "platform/pc/console.h"
#include "platform/pc/headless_console.h"
#include "platform/pc/video.h"
#include "platform/toolkit/window.h"
#include "screenfile/interpreter.h"
#include "screenfile/screen_primitives.h"

namespace {

// The cell each screen position outside the window holds before a run.
Cell Marker(int x, int y) { return Cell{static_cast<std::uint8_t>(x * 7 + y), static_cast<std::uint8_t>(x ^ y)}; }

struct Outcome {
  std::vector<Cell> cells;
  int cursorX = 0, cursorY = 0;
  std::uint8_t attr = 0;
  std::vector<HeadlessConsole::Tone> tones;
  int bells = 0;
};

bool Same(const Outcome& a, const Outcome& b) {
  return a.cells == b.cells && a.cursorX == b.cursorX && a.cursorY == b.cursorY && a.attr == b.attr &&
         a.tones == b.tones && a.bells == b.bells;
}

// The bytes through a fresh interpreter on the editing window, in two writes cut at split.
Outcome Render(std::string_view bytes, std::size_t split) {
  HeadlessConsole console;
  SetConsole(&console);
  ArenaInit(64 * 1024);
  ResetOutputState();
  State = nullptr;
  if (!NewDataSegment()) std::abort();
  DetectVideo();
  for (int y = 1; y <= ScreenRows; ++y)
    for (int x = 1; x <= ScreenCols; ++x) Video.At(x, y) = Marker(x, y);
  Window* edit = Window::Create(1, 3, 80, 25, WindowColors{{3, 3}, {3, 3}, {3, 3}, {8, 8}}, WinClear);
  if (!edit) std::abort();
  edit->Draw();
  for (unsigned char b : bytes.substr(0, split)) TermEmulator(b);
  for (unsigned char b : bytes.substr(split)) TermEmulator(b);

  Outcome out;
  for (int y = 1; y <= ScreenRows; ++y)
    for (int x = 1; x <= ScreenCols; ++x) {
      const bool inside = y >= edit->Y1() && y <= edit->Y2() && x >= edit->X1() && x <= edit->X2();
      if (!inside && !(Video.At(x, y) == Marker(x, y))) std::abort();  // written outside the window
      out.cells.push_back(Video.At(x, y));
    }
  out.cursorX = WhereX();
  out.cursorY = WhereY();
  if (out.cursorX < 1 || out.cursorX > 80 || out.cursorY < 1 || out.cursorY > 23) std::abort();
  out.attr = TermCurrentAttr();
  out.tones = console.Tones();
  out.bells = console.bells();
  ResetOutputState();
  FreeDataSegment();
  SetConsole(nullptr);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::size_t split = bytes.empty() ? 0 : data[0] % (bytes.size() + 1);
  const Outcome whole = Render(bytes, bytes.size());
  const Outcome parts = Render(bytes, split);
  if (!Same(whole, parts)) std::abort();
  return 0;
}
