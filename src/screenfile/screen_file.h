// A screen file's bytes read into a document with what it carries besides its cells, and a
// drawing written as a screen file's bytes with its record. The load and save commands use these,
// and so can anything that converts files without the editor: nothing here touches the screen,
// the speaker or the program's state.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "screenfile/screen_info.h"
#include "platform/base/document.h"
#include "platform/base/rect.h"
#include "screenfile/formats.h"
#include "screenfile/readers.h"

// The most bytes a screen file is read to: far more than the largest screens and animations (a
// few megabytes), and a bound on what a file that is no screen can cost.
constexpr std::size_t MaxScreenFileBytes = std::size_t{64} << 20;

// The width a SAUCE record gives a drawing: TInfo1 (1 to 1,000) for character data of the file
// types ASCII, ANSi, ANSiMation and Avatar; none for any other record.
std::optional<int> RecordedWidth(const SauceRecord& record);

// The reader for a file's screen data: the record's (ASCII, ANSi and ANSiMation as ANSI, Avatar as
// Avatar) where it names one; else the reading of its name, except that for a name several
// packages share (.BBS, .MSG, .ASC) a content whose only colour changes are one package's codes is
// read by that package's reader.
// The reader of a format of cells that a file's name or content chooses: the extension of one
// (.XB, .BIN, .ADF, .IDF, .TND), else the id XBin and TundraDraw files start with, else for a name
// no format lists a record's data type (BinaryText, XBin, or TundraDraw's file type); none for
// any other file. ReaderFor asks it first.
std::optional<ScreenReader> CellReaderFor(const SauceRecord* record, std::string_view name, std::span<const std::uint8_t> bytes);
ScreenReader ReaderFor(const SauceRecord* record, std::string_view name, std::span<const std::uint8_t> data);

// Reads a screen file's bytes onto doc: the screen data up to the end of file byte and SAUCE record
// (which is kept, not drawn), by the reader that ReaderFor (or the options) choose, on a drawing
// cleared first to the width the record gives (RecordedWidth), else 80; a binary format's reader
// sets the width its bytes give, reading all bytes before a record (a cell may hold ^Z), and a
// file of it that is not whole leaves the document as it was and says why in the failure.
ScreenRead ReadScreen(std::span<const std::uint8_t> bytes, std::string_view name, Document& doc,
                      const ScreenReadOptions& options = {});

// The bytes of a screen file of the format: the writer's bytes for the area; for a drawing in iCE
// colours the format's own way of saying so; and for a drawing with a SAUCE record, or one other
// than 80 columns wide, in a format that carries a record, ^Z, the comments and the record (a new
// one, blank, for a drawing without) with the exact FileSize, the given date (CCYYMMDD), the
// format's data and file types, the width and rows of the area saved and the iCE flag as the
// drawing has it (the other flags and the font name as they were). Given the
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
