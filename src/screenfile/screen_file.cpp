#include "screenfile/screen_file.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <optional>
#include <vector>

#include "platform/base/text.h"
#include "platform/dos/dos_path.h"
#include "screenfile/cell_formats.h"
#include "screenfile/coded_reader.h"
#include "screenfile/row_writer.h"
#include "screenfile/sauce.h"

namespace {

constexpr std::uint8_t Cr = 13, Esc = 27, BackQuote = 96, Bracket = '[';

// The SAUCE data type of character screens, and its file types that say how to read them.
constexpr std::uint8_t CharacterData = 1;
constexpr std::uint8_t AsciiFile = 0, AnsiFile = 1, AnsimationFile = 2, AvatarFile = 5, TundraFile = 8;
// XBin's SAUCE data type.
constexpr std::uint8_t XBinData = 6;

// The first of the bytes that is b, found a word at a time; nullptr when there is none.
const std::uint8_t* Find(std::span<const std::uint8_t> data, std::uint8_t b) {
  return data.empty() ? nullptr : static_cast<const std::uint8_t*>(std::memchr(data.data(), b, data.size()));
}

// Where the first back quote that a "[" follows is; the size when there is none.
std::size_t FirstTypedEscape(std::span<const std::uint8_t> data) {
  for (std::size_t from = 0; from < data.size();) {
    const std::uint8_t* quote = Find(data.subspan(from), BackQuote);
    if (!quote) break;
    const auto i = static_cast<std::size_t>(quote - data.data());
    if (i + 1 < data.size() && data[i + 1] == Bracket) return i;
    from = i + 1;
  }
  return data.size();
}

// The screen data with every back quote that a "[" follows standing for ESC, when the data holds no
// ESC byte at all (a hand-typed screen); otherwise the data as it is.
std::span<const std::uint8_t> WithTypedEscapes(std::span<const std::uint8_t> data, std::vector<std::uint8_t>& copy) {
  if (Find(data, Esc)) return data;
  const auto typed = [&data](std::size_t i) { return data[i] == BackQuote && i + 1 < data.size() && data[i + 1] == Bracket; };
  std::size_t i = FirstTypedEscape(data);
  if (i == data.size()) return data;
  copy.assign(data.begin(), data.end());
  for (; i < copy.size(); ++i)
    if (typed(i)) copy[i] = Esc;
  return copy;
}

// Puts the introducer that says iCE colours into a writer's bytes.
void MarkIceColors(IceMarking marking, std::string& bytes) {
  switch (marking) {
    case IceMarking::AnsiSequence:
      bytes.insert(0, AnsiIceIntroducer);
      break;
    case IceMarking::PascalLine: {
      static constexpr std::string_view Begin = "  Begin\r\n";
      // The string goes in right after the first such line; bytes without one stay unmarked.
      const std::size_t at = bytes.find(Begin);
      if (at != std::string::npos) bytes.insert(at + Begin.size(), "  AvStr('" + std::string(AnsiIceIntroducer) + "');\r\n");
      break;
    }
    case IceMarking::None:
      break;
  }
}

// The reader a SAUCE record's data and file type say (ASCII, ANSi and ANSiMation as ANSI, Avatar
// as Avatar); none for a record that says none, or no record.
ScreenReader RecordedReader(const SauceRecord* record) {
  if (!record || record->dataType != CharacterData) return nullptr;
  switch (record->fileType) {
    case AsciiFile:
    case AnsiFile:
    case AnsimationFile: return ReadAnsiScreen;
    case AvatarFile: return ReadAvatarScreen;
    default: return nullptr;
  }
}

// Bytes of screen data written between two questions to a reading that can be stopped.
constexpr std::size_t ReadStep = 256;

// The data into the interpreter, asking goOn (when there is one) before each step, with done
// the bytes written so far; false when it said stop.
bool WriteInSteps(TermInterpreter& term, std::span<const std::uint8_t> data, const std::function<bool()>& goOn,
                  std::size_t& done) {
  if (!goOn) {
    term.Write(data);
    done = data.size();
    return true;
  }
  for (done = 0; done < data.size(); done += std::min(ReadStep, data.size() - done)) {
    if (!goOn()) return false;
    term.Write(data.subspan(done, std::min(ReadStep, data.size() - done)));
  }
  return goOn();
}

// Reads screen data with the interpreter in a dialect, the trailer (and the note of a reading
// stopped before the end) after it.
void ReadInterpreted(TermDialect dialect, std::span<const std::uint8_t> screenData, const ScreenReadOptions& options,
                     Document& doc, ScreenRead& read) {
  std::vector<std::uint8_t> copy;
  const std::span<const std::uint8_t> data = WithTypedEscapes(screenData, copy);
  TermOptions termOptions;
  termOptions.dialect = dialect;
  termOptions.lineFeedReturns = !Find(data, Cr);
  termOptions.iceColors = read.info.iceColors;
  doc.Clear(ViewRows, Cell{' ', StartAttrOf(dialect)});
  std::size_t done = 0;
  std::function<bool()> goOn;
  if (options.proceed) goOn = [&options, &done, &data] { return options.proceed(done, data.size()); };
  TermInterpreter term(doc, TermHooks{options.bell, options.music, goOn}, options.saved, termOptions);
  if (options.started) options.started(term);
  read.stopped = !WriteInSteps(term, data, goOn, done);
  if (!options.trailer.empty()) term.WriteText(options.trailer);
  if (read.stopped && !options.stoppedNote.empty()) term.WriteText(options.stoppedNote);
  term.Finish();

  read.info.iceColors = term.IceColors();
  read.cursorX = term.CursorX();
  read.cursorY = term.CursorY();
  read.attr = term.Attr();
  read.saved = term.Saved();
}

// Whether a file's name says how it is read: an extension a format lists, or another name screens
// go by; a record's data type decides only for other names.
bool NameSaysTheReading(std::string_view name) {
  std::string ext(FSplit(name).ext);
  for (char& c : ext) c = UpperCaseChar(c);
  const ScreenFormat& format = FormatForExtension(ext);
  return ReaderForName(name) != ReadCombinedScreen || std::ranges::find(format.extensions, ext) != format.extensions.end();
}

// The SAUCE file type a format's record gets: a BIN's is half its width.
std::uint8_t RecordedFileType(const ScreenFormat& format, int cols) {
  return format.sauce.dataType == BinaryTextData ? static_cast<std::uint8_t>(cols / 2) : format.sauce.fileType;
}

// The blank a drawing is set to its width with, before a reader clears it in its own colour.
constexpr Cell WidthBlank{' ', 0x07};

}  // namespace

void ReadAnsiScreen(std::span<const std::uint8_t> data, const ScreenReadOptions& options, Document& doc, ScreenRead& read) {
  ReadInterpreted(TermDialect::Ansi, data, options, doc, read);
}

void ReadAvatarScreen(std::span<const std::uint8_t> data, const ScreenReadOptions& options, Document& doc, ScreenRead& read) {
  ReadInterpreted(TermDialect::Avatar, data, options, doc, read);
}

void ReadCombinedScreen(std::span<const std::uint8_t> data, const ScreenReadOptions& options, Document& doc,
                        ScreenRead& read) {
  ReadInterpreted(TermDialect::Combined, data, options, doc, read);
}

void ReadCodedFile(const CodeFormat& codes, std::span<const std::uint8_t> data, const ScreenReadOptions& options,
                   Document& doc, ScreenRead& read) {
  std::vector<std::uint8_t> withTrailer;
  if (!options.trailer.empty()) {
    withTrailer.assign(data.begin(), data.end());
    withTrailer.insert(withTrailer.end(), options.trailer.begin(), options.trailer.end());
    data = withTrailer;
  }
  ScreenEnd end;
  ReadCodedScreen(codes, data, doc, end);
  read.cursorX = end.cursorX;
  read.cursorY = end.cursorY;
  read.attr = end.attr;
}

std::optional<int> RecordedWidth(const SauceRecord& record) {
  if (!RecordedReader(&record) || record.tInfo1 < Document::MinCols || record.tInfo1 > Document::MaxCols)
    return std::nullopt;
  return record.tInfo1;
}

std::optional<ScreenReader> CellReaderFor(const SauceRecord* record, std::string_view name, std::span<const std::uint8_t> bytes) {
  if (const CellFormat byName = CellFormatOfExtension(FSplit(name).ext); byName != CellFormat::None) return ReaderOf(byName);
  if (const CellFormat byContent = CellFormatOfContent(bytes); byContent != CellFormat::None) return ReaderOf(byContent);
  if (NameSaysTheReading(name)) return std::nullopt;
  if (record && record->dataType == BinaryTextData) return ReaderOf(CellFormat::Bin);
  if (record && record->dataType == XBinData) return ReaderOf(CellFormat::XBin);
  if (record && record->dataType == CharacterData && record->fileType == TundraFile) return ReaderOf(CellFormat::Tundra);
  return std::nullopt;
}

ScreenReader ReaderFor(const SauceRecord* record, std::string_view name, std::span<const std::uint8_t> data) {
  if (const std::optional<ScreenReader> cells = CellReaderFor(record, name, data)) return *cells;
  if (const ScreenReader recorded = RecordedReader(record)) return recorded;
  if (ExtensionNeedsDetection(FSplit(name).ext))
    if (const ScreenFormat* coded = DetectCodedFormat(data)) return coded->read;
  return ReaderForName(name);
}

ScreenRead ReadScreen(std::span<const std::uint8_t> bytes, std::string_view name, Document& doc,
                      const ScreenReadOptions& options) {
  const SauceSplit split = SplitSauce(bytes);
  const SauceRecord* record = split.record ? &*split.record : nullptr;
  ScreenRead read;
  read.info.sauce = split.record;
  read.info.iceColors = record && (record->flags & SauceRecord::IceFlag) != 0;
  read.dataLength = split.dataLength;
  const std::span<const std::uint8_t> screenData = bytes.first(split.dataLength);
  read.reader = options.reader ? options.reader : ReaderFor(record, name, screenData);
  // A file that could not be read at all shows the load's message about it as text.
  if (bytes.empty() && !options.trailer.empty() && CellFormatOf(read.reader) != CellFormat::None) read.reader = ReadCombinedScreen;
  if (CellFormatOf(read.reader) != CellFormat::None) {
    // A cell's attribute may be ^Z: only a record ends the cells. The reader sets the width.
    read.dataLength = record ? split.dataLength : bytes.size();
    read.reader(bytes.first(read.dataLength), options, doc, read);
    return read;
  }
  const std::optional<int> width = record ? RecordedWidth(*record) : std::nullopt;
  doc.Reset(width.value_or(DefaultDrawingCols), ViewRows, WidthBlank);
  read.reader(screenData, options, doc, read);
  return read;
}

WriteResult WriteScreen(const ScreenFormat& format, const Document& doc, const Rect& area, SaveAction action,
                        const ScreenInfo& info, std::string_view date, std::string_view name, TextColors colors,
                        bool nearestColours) {
  if (!format.KeepsExactColours())
    if (const auto exact = FirstExactCell(doc, area)) {
      if (!nearestColours) return {{}, UnwritableCell{exact->first, exact->second, UnwritableCell::Why::ExactColour}};
      return WriteScreen(format, InNearestColours(doc, info.palette, info.iceColors), area, action, info, date, name,
                         colors);
    }
  const Rect saved = area.Within(doc.Bounds());
  // A format whose files take their width from the record gets one for a width other than 80.
  // So does a BIN other than 160 wide, which says its width in its record alone.
  const bool widthNeedsRecord = (format.carries.width == WidthFrom::Record && doc.Cols() != DefaultDrawingCols) ||
                                (format.sauce.dataType == BinaryTextData && !saved.Empty() && saved.Width() != BinDefaultWidth);
  const bool withRecord = format.sauce.carried && (info.sauce || widthNeedsRecord);
  WriteStyle style{info.iceColors, colors, info.palette};
  style.info = &info;
  if (withRecord && format.sauce.dataType == BinaryTextData && !saved.Empty() && (saved.Width() % 2 != 0 || saved.Width() > 510)) {
    WriteResult refused;
    refused.failure = "a BIN file's record says even widths up to 510 only; the drawing is " + std::to_string(saved.Width()) + " wide";
    return refused;
  }
  if (withRecord && !saved.Empty()) style.fileCols = saved.Width();
  WriteResult written = format.write(doc, area, action, style);
  if (format.IsExport()) return written;
  if (!withRecord && ExtensionNeedsDetection(FSplit(name).ext))
    KeepReadableAs(format.codes ? &format : nullptr, doc, area, written);
  if (!written.Ok()) return written;
  std::string& bytes = written.bytes;
  if (info.iceColors) MarkIceColors(format.carries.ice, bytes);
  if (!withRecord) return written;
  SauceRecord record = info.sauce.value_or(SauceRecord{});
  record.fileSize = static_cast<std::uint32_t>(bytes.size());
  record.date = std::string(date);
  record.dataType = format.sauce.dataType;
  record.fileType = RecordedFileType(format, saved.Empty() ? 0 : saved.Width());
  record.tInfo1 = static_cast<std::uint16_t>(saved.Empty() ? 0 : saved.Width());
  record.tInfo2 = static_cast<std::uint16_t>(saved.Empty() ? 0 : saved.Height());
  record.flags = static_cast<std::uint8_t>((record.flags & ~SauceRecord::IceFlag) | (info.iceColors ? SauceRecord::IceFlag : 0));
  bytes += SauceBytes(record);
  return written;
}

Document InNearestColours(const Document& doc, const Palette& palette, bool iceColors) {
  Document nearest = doc;
  NearestAttrs attrs(palette);
  for (int y = 1; y <= nearest.Rows(); ++y)
    for (Cell& c : nearest.EditRow(y))
      if (c.exact) c = Cell{c.ch, attrs.Of(c.fg.Value(), c.bg.Value(), iceColors)};
  return nearest;
}

std::string TodaysSauceDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y%m%d", &local);
  return text;
}
