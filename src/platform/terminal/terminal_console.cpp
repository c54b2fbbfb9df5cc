#include "platform/terminal/terminal_console.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "platform/base/fd_write.h"
#include "platform/pc/video.h"

namespace {

constexpr int InputFd = STDIN_FILENO;
constexpr int OutputFd = STDOUT_FILENO;

// The kitty keyboard protocol: the query, pushing "disambiguate escape codes", popping it.
constexpr std::string_view KeyboardQuery = "\x1b[?u";
constexpr std::string_view KeyboardPush = "\x1b[>1u";
constexpr std::string_view KeyboardPop = "\x1b[<u";
// Where the cursor stands (DSR 6), asked on the main screen before the alternate one is taken.
constexpr std::string_view CursorQuery = "\x1b[6n";
// A terminal answers a query at once; one that has not after this long never will.
constexpr std::uint64_t CursorAnswerMs = 2000;

// Milliseconds on the monotonic clock.
std::uint64_t MonotonicMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<std::uint64_t>(t.tv_sec) * 1000 + static_cast<std::uint64_t>(t.tv_nsec / 1000000);
}

// True for terminal types that show no colour.
bool MonochromeTerm(const std::string& term) {
  auto endsWith = [&term](std::string_view s) {
    return term.size() >= s.size() && term.compare(term.size() - s.size(), s.size(), s) == 0;
  };
  for (const char* t : {"vt52", "vt100", "vt102", "vt220", "vt320"})
    if (term == t) return true;
  return endsWith("-m") || endsWith("-mono");
}

}  // namespace

TerminalTraits TraitsFromEnvironment() {
  const char* termVar = std::getenv("TERM");
  const char* noColor = std::getenv("NO_COLOR");
  const char* colorTerm = std::getenv("COLORTERM");
  std::string term = termVar ? termVar : "";
  std::string ct = colorTerm ? colorTerm : "";
  bool dumb = term.empty() || term == "dumb";
  TerminalTraits t;
  t.xtermLike = !dumb && term != "linux";
  t.color = !(noColor && *noColor) && !dumb && !MonochromeTerm(term);
  t.trueColor = t.color && (ct == "truecolor" || ct == "24bit");
  t.colors256 = t.color && term.ends_with("256color");
  return t;
}

std::unique_ptr<TerminalConsole> TerminalConsole::Open(std::string& error) {
  auto modes = TerminalModes::Take(InputFd, OutputFd, error);
  if (!modes) return nullptr;
  return std::unique_ptr<TerminalConsole>(new TerminalConsole(std::move(modes), TraitsFromEnvironment()));
}

std::unique_ptr<Console> MakeTerminalConsole(std::string& error) { return TerminalConsole::Open(error); }

TerminalConsole::TerminalConsole(std::unique_ptr<TerminalModes> modes, TerminalTraits traits)
    : modes_(std::move(modes)), traits_(traits), startMs_(MonotonicMs()) {
  EnterModes();
  if (traits_.xtermLike) Write(KeyboardQuery);
  if (traits_.xtermLike) Write(PixelMouseQuery);
  CheckSize();
  if (SizeChanged()) Video.SetSize(terminalCols_, terminalRows_);
}

TerminalConsole::~TerminalConsole() {
  speaker_.Tone(0);
  FlushBells();
  modes_->Leave();
}

// Takes the terminal: the cursor's place on the main screen asked first, the saved cursor left
// alone by the frames until the answer says where to put it back.
void TerminalConsole::EnterModes() {
  const bool asked = AwaitMainCursor();
  modes_->Enter(SetupBytes(), UndoBytes(), asked ? CursorQuery : std::string_view{});
}

// Forgets where the main screen's cursor stood (the frames leave the saved cursor alone meanwhile)
// and, on a terminal that can answer, waits for the answer to the question about to go out.
bool TerminalConsole::AwaitMainCursor() {
  mainRow_ = mainCol_ = 0;
  shown_.savedCursorFree = false;
  if (!traits_.xtermLike) return false;
  decoder_.ExpectCursorReport();
  cursorAskedMs_ = Milliseconds();
  return true;
}

// After a stop the shell has written on the main screen: where its cursor now stands is asked
// there (the alternate screen left for the moment; everything is repainted anyway).
void TerminalConsole::AskMainCursorAgain() {
  if (!AwaitMainCursor()) return;
  modes_->SetBytes(SetupBytes(), UndoBytes());
  Write("\x1b[?1049l");
  Write(CursorQuery);
  Write("\x1b[?1049h");
}

// The bytes that put the terminal into the program's modes.
std::string TerminalConsole::SetupBytes() const {
  // The alternate screen, no autowrap, bracketed paste, and Enter sending CR alone (line feed
  // mode off), so that LF only ever comes from Ctrl-J.
  std::string s = "\x1b[?1049h\x1b[?7l\x1b[?2004h\x1b[20l";
  if (traits_.xtermLike) s += MouseOn;
  if (pixelMouse_) s += PixelMouseOn;
  if (keyboardProtocol_) s += KeyboardPush;
  return s;
}

// The bytes that take the program's modes back and show the screen and cursor found at start.
std::string TerminalConsole::UndoBytes() const {
  std::string s;
  if (keyboardProtocol_) s += KeyboardPop;
  if (traits_.xtermLike) s += MouseOff;
  // Bracketed paste off, default rendition, the terminal's own cursor shown, autowrap, main screen.
  s += "\x1b[?2004l\x1b[0m\x1b[0 q\x1b[?25h\x1b[?7h";
  // Where the frames used the saved cursor, it is made the main screen's again before the main
  // screen takes it back (a terminal whose screens share the slot would put the cursor and
  // colours of the last frame there).
  if (mainRow_ > 0) s += "\x1b[" + std::to_string(mainRow_) + ";" + std::to_string(mainCol_) + "H\x1b" "7";
  s += "\x1b[?1049l";
  return s;
}

// How attributes are shown: monochrome when either the terminal or the screen has no colour.
ColorMode TerminalConsole::Mode() const {
  if (!traits_.color || !Video.color) return ColorMode::Mono;
  if (traits_.trueColor) return ColorMode::TrueColor;
  return traits_.colors256 ? ColorMode::Ansi256 : ColorMode::Ansi16;
}

// Writes to the terminal; a terminal that is gone ends the program as a hangup does.
void TerminalConsole::Write(std::string_view bytes) {
  if (!WriteAll(OutputFd, bytes)) modes_->Hangup();
}

// Looks at the terminal's size: below 80x25 the notice goes up and input that arrives meanwhile,
// unseen by the user, is dropped; at or above it the next frame repaints everything, at the new
// size.
void TerminalConsole::CheckSize() {
  winsize ws{};
  int cols = Video.Cols(), rows = Video.Rows();
  if (ioctl(OutputFd, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
    cols = ws.ws_col;
    rows = ws.ws_row;
  }
  shown_.known = false;
  if (ws.ws_xpixel > 0 && ws.ws_ypixel > 0) {
    cellWidth_ = ws.ws_xpixel / cols;
    cellHeight_ = ws.ws_ypixel / rows;
  } else if (pixelMouse_) {
    Write("\x1b[16t");  // the size the cell has now
  }
  UsePixelMouse();
  tooSmall_ = cols < ScreenCols || rows < ScreenRows;
  terminalCols_ = std::min(cols, MaxScreenCols);
  terminalRows_ = std::min(rows, MaxScreenRows);
  if (tooSmall_) {
    events_.clear();
    Write(RenderSizeNotice(cols, rows));
  }
}

// True when video memory is not of the terminal's size (within the largest screen).
bool TerminalConsole::SizeChanged() const {
  return !tooSmall_ && (terminalCols_ != Video.Cols() || terminalRows_ != Video.Rows());
}

// Gives video memory the terminal's size and lets the program lay the screen out anew at once.
void TerminalConsole::ApplySize() {
  if (!SizeChanged() || !Video.SetSize(terminalCols_, terminalRows_)) return;
  UpdateScreen();
}

void TerminalConsole::Present() {
  if (TerminalModes::TakeContinued()) AskMainCursorAgain();
  if (TerminalModes::TakeResize()) CheckSize();
  FlushBells();
  if (suspended_ || tooSmall_) return;
  ApplySize();
  Write(RenderFrame(shown_, ComposeFrame(Video), Mode()));
}

// Mouse reports in pixels once the terminal has said it has them and the cell's size is known;
// the decoder follows the cell's size.
void TerminalConsole::UsePixelMouse() {
  if (!pixelMouseKnown_ || cellWidth_ <= 0 || cellHeight_ <= 0) return;
  if (!pixelMouse_) {
    pixelMouse_ = true;
    modes_->SetBytes(SetupBytes(), UndoBytes());
    Write(PixelMouseOn);
  }
  decoder_.SetPixelReports(cellWidth_, cellHeight_);
}

// Turns the bytes read so far into events; the terminal's answer to the keyboard query turns
// the kitty protocol on, its answers about SGR-Pixels the pixel reports.
void TerminalConsole::Decode() {
  while (auto in = decoder_.Next()) {
    if (in->kind == TermInput::PixelModeState) {
      pixelMouseKnown_ = pixelMouseKnown_ || (traits_.xtermLike && in->flags != 0 && in->flags != 4);
      UsePixelMouse();
    } else if (in->kind == TermInput::CellPixels) {
      if (in->width > 0 && in->flags > 0) cellWidth_ = in->width, cellHeight_ = in->flags;
      UsePixelMouse();
    } else if (in->kind == TermInput::CursorPosition) {
      mainRow_ = std::max(in->flags, 1);
      mainCol_ = std::max(in->width, 1);
      modes_->SetBytes(SetupBytes(), UndoBytes());
      shown_.savedCursorFree = true;
    } else if (in->kind == TermInput::KeyboardFlags) {
      if (!keyboardProtocol_) {
        // The undo bytes take the pop before the push goes out: a signal between the two must not
        // leave the protocol on after the program.
        keyboardProtocol_ = true;
        modes_->SetBytes(SetupBytes(), UndoBytes());
        Write(KeyboardPush);
      }
    } else if (!tooSmall_) {
      events_.push_back(in->event);
    }
  }
}

// Waits up to timeoutMs (-1: without limit) for input or a signal, and decodes what came; a
// silence long enough ends an escape sequence or a paste that is waiting for its end.
void TerminalConsole::Pump(int timeoutMs) {
  pollfd fds[2] = {{InputFd, POLLIN, 0}, {modes_->WakeFd(), POLLIN, 0}};
  int n = poll(fds, 2, timeoutMs);
  if (n > 0 && (fds[1].revents & POLLIN)) {
    modes_->DrainWake();
    Present();
  }
  if (n > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
    char buf[4096];
    ssize_t r = read(InputFd, buf, sizeof buf);
    if (r > 0) {
      decoder_.Feed(std::string_view(buf, static_cast<std::size_t>(r)));
      lastInputMs_ = Milliseconds();
    } else if (r == 0 || (errno != EINTR && errno != EAGAIN)) {
      modes_->Hangup();
    }
  }
  decoder_.Silence(Milliseconds() - lastInputMs_);
  if (decoder_.AwaitsCursorReport() && Milliseconds() - cursorAskedMs_ > CursorAnswerMs) decoder_.ForgetCursorReports();
  Decode();
}

ConsoleEvent TerminalConsole::ReadEvent() {
  Present();
  while (events_.empty()) Pump(decoder_.SilenceDeadlineMs(Milliseconds() - lastInputMs_));
  ConsoleEvent e = events_.front();
  events_.pop_front();
  return e;
}

bool TerminalConsole::WaitForEvent(unsigned ms) {
  Present();
  const std::uint64_t deadline = Milliseconds() + ms;
  while (events_.empty()) {
    const std::uint64_t now = Milliseconds();
    if (now >= deadline) return false;
    const int silence = decoder_.SilenceDeadlineMs(now - lastInputMs_);
    const int left = static_cast<int>(deadline - now);
    Pump(silence < 0 ? left : std::min(silence, left));
  }
  return true;
}

bool TerminalConsole::EventPending() {
  Pump(0);
  return !events_.empty();
}

// Bells are counted and written together with the next frame (a file full of BEL bytes makes one
// write, not one each); the program shows a frame whenever it waits, so none waits long.
void TerminalConsole::Bell() { ++pendingBells_; }

void TerminalConsole::FlushBells() {
  static const std::string bells(4096, '\a');
  while (pendingBells_ > 0) {
    std::size_t n = std::min(pendingBells_, bells.size());
    pendingBells_ -= n;
    Write(std::string_view(bells.data(), n));
  }
}

void TerminalConsole::Delay(unsigned ms) {
  Present();
  speaker_.Wait(ms);
}

std::uint64_t TerminalConsole::Milliseconds() { return MonotonicMs() - startMs_; }

void TerminalConsole::Sound(unsigned hz) { speaker_.Tone(hz); }

void TerminalConsole::NoSound() { speaker_.Tone(0); }

void TerminalConsole::SuspendForChild() {
  if (suspended_) return;
  Present();
  modes_->Leave();
  suspended_ = true;
}

void TerminalConsole::ResumeAfterChild() {
  if (!suspended_) return;
  suspended_ = false;
  decoder_ = TermDecoder{};
  if (pixelMouse_) decoder_.SetPixelReports(cellWidth_, cellHeight_);
  events_.clear();
  EnterModes();
  CheckSize();
  // A new size waits for the next frame, when the program has put its screen back.
  if (!SizeChanged()) Present();
}

// DECSC and DECRC, while the child's screen is shown.
void TerminalConsole::SaveTerminalCursor() {
  if (suspended_) Write("\x1b" "7");
}

void TerminalConsole::RestoreTerminalCursor() {
  if (suspended_) Write("\x1b" "8");
}
