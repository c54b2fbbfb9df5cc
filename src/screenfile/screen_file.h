// A screen file's bytes read into a document with what it carries besides its cells, and a
// drawing written as a screen file's bytes with its record. The load and save commands use these,
// and so can anything that converts files without the editor: nothing here touches the screen,
// the speaker or the program's state.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "screenfile/screen_info.h"
#include "platform/base/document.h"
#include "platform/base/rect.h"
#include "screenfile/formats.h"
#include "screenfile/interpreter.h"

// The most bytes a screen file is read to: far more than the largest screens and animations (a
// few megabytes), and a bound on what a file that is no screen can cost.
constexpr std::size_t MaxScreenFileBytes = std::size_t{64} << 20;

// What a reading may do besides drawing; left empty, a file is read without music or bells.
struct ScreenReadOptions {
  std::function<void()> bell;    // rings for BEL
  MusicPlayer* music = nullptr;  // plays the file's ANSI music
  SavedCursor saved;             // the position an earlier file saved with ESC[s
  std::string_view trailer;      // text written after the screen data, as a terminal's output takes it
  // Told of the interpreter before the first byte (to show the drawing while its music plays).
  std::function<void(const TermInterpreter&)> started;
  // How the file is to be read whatever its record, name and content say (a format named on the
  // command line); left empty, they decide.
  std::optional<ScreenReader> reader;
  // Asked as the reading goes on, with the bytes of screen data read so far and in all: false
  // stops it, keeping what was read; the stoppedNote is then written after it (and the trailer).
  std::function<bool(std::size_t done, std::size_t total)> proceed;
  std::string_view stoppedNote;
};

// What a reading gives besides the document's cells.
struct ScreenRead {
  ScreenInfo info;           // the SAUCE record, and iCE colours from the record or ESC[?33h
  ScreenReader reader = ScreenReader::CombinedInterpreter;  // how the file was read
  TermDialect dialect = TermDialect::Combined;              // the interpreter's, for its readers
  int cursorX = 1, cursorY = 1;  // where the file left the cursor, in document positions
  std::uint8_t attr = 3;         // the colour the file ended with
  SavedCursor saved;             // the position ESC[s saved, for the next file
  std::size_t dataLength = 0;    // the bytes that were screen data
  bool stopped = false;          // proceed stopped the reading before the end
};

// How a file is read: as its SAUCE record's data and file type say (ASCII, ANSi and ANSiMation as
// ANSI, Avatar as Avatar), else as its name says (formats.h); the record wins.
TermDialect DialectFor(const SauceRecord* record, std::string_view name);
// The reader for a file's screen data: the record's dialect where it names one; else the reading
// of its name, except that for a name several packages share (.BBS, .MSG, .ASC) a content whose
// only colour changes are one package's codes is read by that package's reader.
ScreenReader ReaderFor(const SauceRecord* record, std::string_view name, std::span<const std::uint8_t> data);

// Reads a screen file's bytes onto doc, which is cleared first: the screen data up to the end of
// file byte and SAUCE record (which is kept, not drawn), by the reader that ReaderFor (or the
// options) choose. The interpreter starts in its dialect's colour; a package's codes are read as
// that package shows them (coded_reader.h), the trailer following as plain text. A file without any CR has each LF act as CR LF; in
// a file without any ESC a back quote followed by "[" stands for ESC. The input is then finished
// (the last empty row that only its last line end made is dropped).
ScreenRead ReadScreen(std::span<const std::uint8_t> bytes, std::string_view name, Document& doc,
                      const ScreenReadOptions& options = {});

// The bytes of a screen file of the format: the writer's bytes for the area; for a drawing in iCE
// colours the format's own way of saying so; and for a drawing with a SAUCE record, in a format
// that carries one, ^Z, the comments and the record with the exact FileSize, the given date
// (CCYYMMDD), the format's data and file types, the width and rows of the area saved and the
// iCE flag as the drawing has it (the other flags and the font name as they were). Given the
// file's name, a file without a record whose name leaves the reading to its content (.BBS, .MSG,
// .ASC) is made to read back by the format's reader (KeepReadableAs in coded_reader.h). The
// format's refusal, when it cannot say a cell. An export gets the drawing's iCE colours and the
// colours asked for (for the text for today's terminals), and no record. A format that cannot
// keep exact colours refuses the first cell in them (why: its colour), unless nearestColours asks
// for each such cell in the nearest colours of the drawing's palette.
WriteResult WriteScreen(const ScreenFormat& format, const Document& doc, const Rect& area, SaveAction action,
                        const ScreenInfo& info, std::string_view date, std::string_view name = {},
                        TextColors colors = TextColors::Sixteen, bool nearestColours = false);

// The drawing with every exact cell in the nearest colours of the palette (bit 7 a bright
// background only in iCE colours).
Document InNearestColours(const Document& doc, const Palette& palette, bool iceColors);

// Today's date as SAUCE writes it, CCYYMMDD, in local time.
std::string TodaysSauceDate();
