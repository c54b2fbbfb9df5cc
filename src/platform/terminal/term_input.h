// The terminal input decoder: the bytes a terminal sends become the PC's key words and mouse
// events. A byte-at-a-time machine over the bytes not yet decoded; sequences may arrive split
// over any number of reads.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>

#include "platform/pc/console.h"

// How long an incomplete escape sequence waits for its next byte before it is taken as it
// stands (a lone ESC is then the Esc key).
constexpr unsigned EscTimeoutMs = 40;
// A bracketed paste whose end marker never comes (a terminal that lost it, a stray start marker)
// must not swallow Esc, Alt-X and the mouse for good: it ends after this long without input, and
// once it has brought this many bytes. What comes after the end is ordinary input again.
constexpr unsigned PasteSilenceMs = 500;
constexpr std::size_t PasteMaxBytes = std::size_t{1} << 20;

// One decoded piece of terminal input.
struct TermInput {
  // PixelModeState: the terminal's answer to the query of mode 1016 (SGR-Pixels); CellPixels: its
  // answer to the query of the cell's size; CursorPosition: its answer to the cursor's position.
  enum Kind : std::uint8_t { Event, KeyboardFlags, PixelModeState, CellPixels, CursorPosition };
  Kind kind = Event;
  ConsoleEvent event;  // for Event
  // For KeyboardFlags: the terminal's answer to the kitty keyboard query; for PixelModeState the
  // mode's state (0 or 4: the terminal has no such mode); for CellPixels the cell's height; for
  // CursorPosition the row.
  int flags = 0;
  int width = 0;  // for CellPixels: the cell's width; for CursorPosition the column
};

// What the decoder remembers between sequences.
struct TermDecoderState {
  bool paste = false;          // inside a bracketed paste
  bool pasteAfterCr = false;   // the last pasted byte was CR, so a following LF ends the same line
  std::size_t pasteBytes = 0;  // bytes the paste has brought so far
  unsigned mouseButtons = 0;   // buttons held: LeftButton, RightButton
  // The cell's size in pixels while SGR reports are in pixels (mode 1016); 0 while in cells.
  int cellWidth = 0, cellHeight = 0;
  // Answers to the cursor-position query (CSI 6 n) still to come: CSI row ; col R is one of them,
  // not a function key with modifiers.
  int cursorReports = 0;
};

class TermDecoder {
 public:
  // Adds bytes read from the terminal.
  void Feed(std::string_view bytes);
  // The next complete input, or nothing when the bytes are used up or end in an incomplete
  // sequence (then Waiting is true).
  std::optional<TermInput> Next();
  // True when bytes are held back as the start of a sequence; the caller waits EscTimeoutMs
  // for more and calls Expire when none came.
  bool Waiting() const { return !bytes_.empty(); }
  // No byte came within the timeout: the next calls of Next take the held bytes as they stand.
  void Expire() { expired_ = true; }
  // True inside a bracketed paste (its start marker came, its end marker not yet).
  bool InPaste() const { return state_.paste; }
  // SGR mouse reports come in pixels of cells this size from now on (mode 1016 is on); 0 and 0
  // for reports in cells.
  // A cursor-position query went out: its answer is taken as such. A terminal that has not
  // answered in time never will: its CSI row ; col R are keys again.
  void ExpectCursorReport() { ++state_.cursorReports; }
  void ForgetCursorReports() { state_.cursorReports = 0; }
  bool AwaitsCursorReport() const { return state_.cursorReports > 0; }
  void SetPixelReports(int cellWidth, int cellHeight) {
    state_.cellWidth = cellWidth;
    state_.cellHeight = cellHeight;
  }

  // How long the caller may wait for input before the decoder must hear of the silence, when it
  // has been silent for silentMs already: 0 at once, -1 as long as it likes.
  int SilenceDeadlineMs(std::uint64_t silentMs) const;
  // No input came for silentMs: held bytes are taken as they stand after EscTimeoutMs, and a
  // paste ends after PasteSilenceMs.
  void Silence(std::uint64_t silentMs);

 private:
  std::deque<std::uint8_t> bytes_;
  bool expired_ = false;
  TermDecoderState state_;
};
