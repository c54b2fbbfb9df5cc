#include "screenfile/screen_fixture.h"

#include <cstdio>

#include "editor/state.h"
#include "platform/pc/arena.h"
#include "platform/pc/console.h"
#include "screenfile/interpreter.h"
#include "screenfile/screen_primitives.h"

namespace {

// The marker every screen cell outside the window holds: its position in character and attribute.
Cell Marker(int x, int y) { return Cell{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(0x80 | y)}; }

}  // namespace

void ScreenFixture::SetUp() {
  ArenaInit(64 * 1024);
  SetConsole(&console);
  Video.Reset();
  Video.color = true;
  ResetOutputState();
  State = nullptr;  // an editor run that ended with its script leaves its segment in the old arena
  ASSERT_TRUE(NewDataSegment());
  DetectVideo();
  UseWindow(1, 3, 80, 25);
}

void ScreenFixture::TearDown() {
  Window::Dispose(window_);
  FreeDataSegment();
  SetConsole(nullptr);
  ArenaRelease();
}

void ScreenFixture::UseWindow(int x1, int y1, int x2, int y2) {
  Window::Dispose(window_);
  ResetOutputState();
  window_ = Window::Create(x1, y1, x2, y2, WindowColors{{3, 3}, {3, 3}, {3, 3}, {8, 8}}, WinClear);
  ASSERT_NE(window_, nullptr);
  MarkOutside();
  window_->Draw();
  SetOutputAttr(3);
  ClrScr();
}

void ScreenFixture::MarkOutside() {
  for (int y = 1; y <= ScreenRows; ++y)
    for (int x = 1; x <= ScreenCols; ++x) Video.At(x, y) = Marker(x, y);
}

void ScreenFixture::Feed(std::string_view bytes) {
  for (unsigned char b : bytes) TermEmulator(b);
}

std::string ScreenFixture::RowText(int y) const {
  std::string s;
  for (int x = 1; x <= window_->Width(); ++x) s += static_cast<char>(At(x, y).ch);
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

void ScreenFixture::Put(int x, int y, std::string_view text, std::uint8_t attr) {
  for (std::size_t i = 0; i < text.size(); ++i)
    Video.At(window_->X1() + x - 1 + static_cast<int>(i), window_->Y1() + y - 1) =
        Cell{static_cast<std::uint8_t>(text[i]), attr};
}

void ScreenFixture::Fill(int x1, int y1, int x2, int y2, std::uint8_t ch, std::uint8_t attr) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) Video.At(window_->X1() + x - 1, window_->Y1() + y - 1) = Cell{ch, attr};
}

std::vector<std::string> ScreenFixture::ChangedOutside() const {
  std::vector<std::string> changed;
  for (int y = 1; y <= ScreenRows; ++y)
    for (int x = 1; x <= ScreenCols; ++x) {
      const bool inside = x >= window_->X1() && x <= window_->X2() && y >= window_->Y1() && y <= window_->Y2();
      if (!inside && !(Video.At(x, y) == Marker(x, y))) changed.push_back(std::to_string(x) + "," + std::to_string(y));
    }
  return changed;
}

std::string ShowCell(const Cell& c) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "'%s' %02X", ShowBytes(std::string(1, static_cast<char>(c.ch))).c_str(), c.attr);
  return buf;
}

std::string ShowBytes(std::string_view bytes) {
  std::string out;
  for (unsigned char c : bytes)
    out += c >= 32 && c < 127 ? std::string(1, static_cast<char>(c)) : "<" + std::to_string(c) + ">";
  return out;
}
