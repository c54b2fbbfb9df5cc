// The screen-file readers. Each draws a file's screen data (what comes before any SAUCE record)
// onto a document whose width the caller has set (ReadScreen sets it from the record), and says
// where the file left the cursor and its colour. A reader of a format that keeps its own width,
// palette or font in its bytes (a binary format) sets them itself. No input can fail: bytes that
// mean nothing to a reader are characters.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "platform/base/document.h"
#include "screenfile/code_format.h"
#include "screenfile/interpreter.h"
#include "screenfile/screen_info.h"

struct ScreenRead;
struct ScreenReadOptions;

// Every reader has this form, so that a format's row names its reader.
using ScreenReader = void (*)(std::span<const std::uint8_t> data, const ScreenReadOptions& options, Document& doc,
                              ScreenRead& read);

// What a reading may do besides drawing; left empty, a file is read without music or bells.
struct ScreenReadOptions {
  std::function<void()> bell;    // rings for BEL
  MusicPlayer* music = nullptr;  // plays the file's ANSI music
  SavedCursor saved;             // the position an earlier file saved with ESC[s
  std::string_view trailer;      // text written after the screen data, as a terminal's output takes it
  // Told of the interpreter before the first byte (to show the drawing while its music plays).
  std::function<void(const TermInterpreter&)> started;
  // The reader that reads the file whatever its record, name and content say (a format named on
  // the command line); left empty, they decide.
  ScreenReader reader = nullptr;
  // Asked as the reading goes on, with the bytes of screen data read so far and in all: false
  // stops it, keeping what was read; the stoppedNote is then written after it (and the trailer).
  std::function<bool(std::size_t done, std::size_t total)> proceed;
  std::string_view stoppedNote;
};

// What a reading gives besides the document's cells. The reader is told the record and its iCE
// flag in info, and leaves the rest.
struct ScreenRead {
  ScreenInfo info;                // the SAUCE record, and iCE colours from the record or ESC[?33h
  ScreenReader reader = nullptr;  // how the file was read
  int cursorX = 1, cursorY = 1;   // where the file left the cursor, in document positions
  std::uint8_t attr = 3;          // the colour the file ended with
  SavedCursor saved;              // the position ESC[s saved, for the next file
  std::size_t dataLength = 0;     // the bytes that were screen data
  bool stopped = false;           // proceed stopped the reading before the end
};

// The ANSI/Avatar interpreter in each of its dialects (interpreter.h): as a caller's ANSI terminal
// reads (bytes 22 and 25 are characters), as an Avatar/0+ terminal reads, and obeying both. The
// interpreter starts in its dialect's colour. A file without any CR has each LF act as CR LF; in a
// file without any ESC a back quote followed by "[" stands for ESC. The trailer follows as the
// terminal's output; then the input is finished (the last empty row that only its last line end
// made is dropped).
void ReadAnsiScreen(std::span<const std::uint8_t> data, const ScreenReadOptions& options, Document& doc, ScreenRead& read);
void ReadAvatarScreen(std::span<const std::uint8_t> data, const ScreenReadOptions& options, Document& doc, ScreenRead& read);
void ReadCombinedScreen(std::span<const std::uint8_t> data, const ScreenReadOptions& options, Document& doc,
                        ScreenRead& read);

// A file in a BBS package's colour codes, read as that package shows it (coded_reader.h), the
// trailer following as plain text. Each package's reader (codes_*.cpp) is this over its codes.
void ReadCodedFile(const CodeFormat& codes, std::span<const std::uint8_t> data, const ScreenReadOptions& options,
                   Document& doc, ScreenRead& read);
// PCBoard's @X codes.
void ReadPcBoard(std::span<const std::uint8_t> data, const ScreenReadOptions& options, Document& doc, ScreenRead& read);
// Wildcat!'s @XY@ codes.
void ReadWildcat(std::span<const std::uint8_t> data, const ScreenReadOptions& options, Document& doc, ScreenRead& read);
// Synchronet's Ctrl-A codes.
void ReadCtrlA(std::span<const std::uint8_t> data, const ScreenReadOptions& options, Document& doc, ScreenRead& read);
// The pipe codes of Renegade, Mystic and others.
void ReadPipe(std::span<const std::uint8_t> data, const ScreenReadOptions& options, Document& doc, ScreenRead& read);
// WWIV's heart codes.
void ReadWwiv(std::span<const std::uint8_t> data, const ScreenReadOptions& options, Document& doc, ScreenRead& read);
