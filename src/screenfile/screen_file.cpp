#include "screenfile/screen_file.h"

#include <algorithm>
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
// The SAUCE data types of the formats of cells.
constexpr std::uint8_t BinaryTextData = 5, XBinData = 6, NoData = 0;
constexpr int BinDefaultWidth = 160;

ScreenReader ReaderOf(TermDialect dialect) {
  switch (dialect) {
    case TermDialect::Ansi: return ScreenReader::AnsiInterpreter;
    case TermDialect::Avatar: return ScreenReader::AvatarInterpreter;
    default: return ScreenReader::CombinedInterpreter;
  }
}

TermDialect DialectOf(ScreenReader reader) {
  switch (reader) {
    case ScreenReader::AnsiInterpreter: return TermDialect::Ansi;
    case ScreenReader::AvatarInterpreter: return TermDialect::Avatar;
    default: return TermDialect::Combined;
  }
}

// The screen data with every back quote that a "[" follows standing for ESC, when the data holds no
// ESC byte at all (a hand-typed screen); otherwise the data as it is.
std::span<const std::uint8_t> WithTypedEscapes(std::span<const std::uint8_t> data, std::vector<std::uint8_t>& copy) {
  if (std::ranges::find(data, Esc) != data.end()) return data;
  const auto typed = [&data](std::size_t i) { return data[i] == BackQuote && i + 1 < data.size() && data[i + 1] == Bracket; };
  std::size_t i = 0;
  while (i < data.size() && !typed(i)) ++i;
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
      const std::size_t at = bytes.find(Begin);
      if (at != std::string::npos) bytes.insert(at + Begin.size(), "  AvStr('" + std::string(AnsiIceIntroducer) + "');\r\n");
      break;
    }
    case IceMarking::None:
      break;
  }
}

// The dialect a SAUCE record's data and file type say (ASCII, ANSi and ANSiMation as ANSI, Avatar
// as Avatar); none for a record that says none, or no record.
std::optional<TermDialect> RecordedDialect(const SauceRecord* record) {
  if (!record || record->dataType != CharacterData) return std::nullopt;
  switch (record->fileType) {
    case AsciiFile:
    case AnsiFile:
    case AnsimationFile: return TermDialect::Ansi;
    case AvatarFile: return TermDialect::Avatar;
    default: return std::nullopt;
  }
}

// Reads screen data in a package's codes, and the trailer after it as plain text.
void ReadCodedFile(ScreenRead& read, std::span<const std::uint8_t> data, std::string_view trailer, Document& doc) {
  std::vector<std::uint8_t> withTrailer;
  if (!trailer.empty()) {
    withTrailer.assign(data.begin(), data.end());
    withTrailer.insert(withTrailer.end(), trailer.begin(), trailer.end());
    data = withTrailer;
  }
  ScreenEnd end;
  ReadCodedScreen(read.reader, data, doc, end);
  read.cursorX = end.cursorX;
  read.cursorY = end.cursorY;
  read.attr = end.attr;
}

// Reads a file of a format of cells onto the document, which a failure leaves as it was.
void ReadCellFile(ScreenRead& read, CellFormat format, std::span<const std::uint8_t> data, Document& doc) {
  const SauceRecord* record = read.info.sauce ? &*read.info.sauce : nullptr;
  const CellRead cells = ReadCellFormat(format, data, BinWidthFor(record));
  ScreenInfo info = read.info;
  if (!cells.Ok()) {
    read.failure = "not a valid " + std::string(CellFormatName(format)) + " file: " + cells.failure;
    return;
  }
  if (!PutCellScreen(cells.screen, doc, info)) {
    read.failure = "more cells than a drawing holds";
    return;
  }
  info.iceColors = cells.screen.iceColors || read.info.iceColors;
  info.readFrom = format;
  read.info = std::move(info);
  read.attr = 0x07;
}

// The SAUCE data and file type a format of cells is saved with.
std::pair<std::uint8_t, std::uint8_t> CellSauceTypes(CellFormat format, int cols) {
  switch (format) {
    case CellFormat::XBin: return {XBinData, 0};
    case CellFormat::Bin: return {BinaryTextData, static_cast<std::uint8_t>(cols / 2)};
    case CellFormat::Tundra: return {CharacterData, TundraFile};
    default: return {NoData, 0};
  }
}

// A drawing in a format of cells: the writer's bytes with what the drawing carries, and a SAUCE
// record when it has one (a BIN not 160 wide always, to say its width).
WriteResult WriteCellFile(const ScreenFormat& format, const Document& doc, const Rect& area, const ScreenInfo& info,
                          std::string_view date) {
  const CellScreen screen = CellScreenOf(doc, area, info);
  WriteResult written = WriteCellFormat(format.cells, screen);
  if (!written.Ok()) return written;
  const bool widthRecord = format.cells == CellFormat::Bin && screen.cols != BinDefaultWidth;
  if (!info.sauce && !widthRecord) return written;
  if (widthRecord && (screen.cols % 2 != 0 || screen.cols / 2 > 255)) {
    written.bytes.clear();
    written.failure = "a BIN file's record says even widths up to 510 only; the drawing is " + std::to_string(screen.cols) + " wide";
    return written;
  }
  SauceRecord record = info.sauce.value_or(SauceRecord{});
  record.fileSize = static_cast<std::uint32_t>(written.bytes.size());
  record.date = std::string(date);
  std::tie(record.dataType, record.fileType) = CellSauceTypes(format.cells, screen.cols);
  record.tInfo1 = static_cast<std::uint16_t>(screen.cols);
  record.tInfo2 = static_cast<std::uint16_t>(screen.rows);
  record.flags = static_cast<std::uint8_t>((record.flags & ~SauceRecord::IceFlag) | (info.iceColors ? SauceRecord::IceFlag : 0));
  written.bytes += SauceBytes(record);
  return written;
}

// Whether a file's name says how it is read: an extension a format lists, or another name screens
// go by; a record's data type decides only for other names.
bool NameSaysTheReading(std::string_view name) {
  std::string ext(FSplit(name).ext);
  for (char& c : ext) c = UpperCaseChar(c);
  const ScreenFormat& format = FormatForExtension(ext);
  return ReaderForName(name) != ScreenReader::CombinedInterpreter || std::ranges::find(format.extensions, ext) != format.extensions.end();
}

}  // namespace

std::optional<ScreenReader> CellReaderFor(const SauceRecord* record, std::string_view name, std::span<const std::uint8_t> bytes) {
  if (const CellFormat byName = CellFormatOfExtension(FSplit(name).ext); byName != CellFormat::None) return ReaderOf(byName);
  if (const CellFormat byContent = CellFormatOfContent(bytes); byContent != CellFormat::None) return ReaderOf(byContent);
  if (NameSaysTheReading(name)) return std::nullopt;
  if (record && record->dataType == BinaryTextData) return ReaderOf(CellFormat::Bin);
  if (record && record->dataType == XBinData) return ReaderOf(CellFormat::XBin);
  if (record && record->dataType == CharacterData && record->fileType == TundraFile) return ReaderOf(CellFormat::Tundra);
  return std::nullopt;
}

int BinWidthFor(const SauceRecord* record) {
  if (!record || record->dataType != BinaryTextData) return BinDefaultWidth;
  if (record->fileType > 0) return record->fileType * 2;
  return record->tInfo1 > 0 ? record->tInfo1 : BinDefaultWidth;
}

TermDialect DialectFor(const SauceRecord* record, std::string_view name) {
  return RecordedDialect(record).value_or(DialectOf(ReaderForName(name)));
}

ScreenReader ReaderFor(const SauceRecord* record, std::string_view name, std::span<const std::uint8_t> data) {
  if (const std::optional<ScreenReader> cells = CellReaderFor(record, name, data)) return *cells;
  if (const std::optional<TermDialect> recorded = RecordedDialect(record)) return ReaderOf(*recorded);
  const ScreenReader usual = ReaderForName(name);
  return ExtensionNeedsDetection(FSplit(name).ext) ? DetectScreenReader(data, usual) : usual;
}

namespace {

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

}  // namespace

ScreenRead ReadScreen(std::span<const std::uint8_t> bytes, std::string_view name, Document& doc,
                      const ScreenReadOptions& options) {
  const SauceSplit split = SplitSauce(bytes);
  ScreenRead read;
  read.info.sauce = split.record;
  read.info.iceColors = split.record && (split.record->flags & SauceRecord::IceFlag) != 0;
  read.dataLength = split.dataLength;
  const std::span<const std::uint8_t> screenData = bytes.first(split.dataLength);
  read.reader = options.reader ? *options.reader : ReaderFor(split.record ? &*split.record : nullptr, name, screenData);
  // A file that could not be read at all shows the load's message about it as text.
  const bool onlyTheTrailer = bytes.empty() && !options.trailer.empty();
  if (const CellFormat cells = CellFormatOf(read.reader); cells != CellFormat::None && !onlyTheTrailer) {
    // A cell's attribute may be ^Z: only a record ends the cells.
    read.dataLength = split.record ? split.dataLength : bytes.size();
    ReadCellFile(read, cells, bytes.first(read.dataLength), doc);
    return read;
  }
  if (IsCodedReader(read.reader)) {
    if (options.textCols != 0) doc.Reset(options.textCols, ViewRows, Cell{' ', 0x07});
    ReadCodedFile(read, screenData, options.trailer, doc);
    return read;
  }
  read.dialect = DialectOf(read.reader);
  std::vector<std::uint8_t> copy;
  const std::span<const std::uint8_t> data = WithTypedEscapes(screenData, copy);

  TermOptions termOptions;
  termOptions.dialect = read.dialect;
  termOptions.lineFeedReturns = std::ranges::find(data, Cr) == data.end();
  termOptions.iceColors = read.info.iceColors;
  const Cell blank{' ', StartAttrOf(read.dialect)};
  if (options.textCols == 0 || !doc.Reset(options.textCols, ViewRows, blank)) doc.Clear(ViewRows, blank);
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
  return read;
}

WriteResult WriteScreen(const ScreenFormat& format, const Document& doc, const Rect& area, SaveAction action,
                        const ScreenInfo& info, std::string_view date, std::string_view name, TextColors colors) {
  if (format.IsExport()) return format.exporter(doc, area, action, ExportStyle{info.iceColors, colors, &info});
  if (format.cells != CellFormat::None) return WriteCellFile(format, doc, area, info, date);
  WriteResult written = format.writer(doc, area, action);
  const bool withRecord = format.carriesSauce && info.sauce;
  if (!withRecord && ExtensionNeedsDetection(FSplit(name).ext)) {
    const ScreenReader usual = ReaderForName(name);
    KeepReadableAs(IsCodedReader(format.reader) ? format.reader : usual, usual, doc, area, written);
  }
  if (!written.Ok()) return written;
  std::string& bytes = written.bytes;
  if (info.iceColors) MarkIceColors(format.ice, bytes);
  if (!withRecord) return written;
  SauceRecord record = *info.sauce;
  const Rect saved = area.Within(doc.Bounds());
  record.fileSize = static_cast<std::uint32_t>(bytes.size());
  record.date = std::string(date);
  record.dataType = CharacterData;
  record.fileType = format.sauceFileType;
  record.tInfo1 = static_cast<std::uint16_t>(saved.Empty() ? 0 : saved.Width());
  record.tInfo2 = static_cast<std::uint16_t>(saved.Empty() ? 0 : saved.Height());
  record.flags = static_cast<std::uint8_t>((record.flags & ~SauceRecord::IceFlag) | (info.iceColors ? SauceRecord::IceFlag : 0));
  bytes += SauceBytes(record);
  return written;
}

std::string TodaysSauceDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y%m%d", &local);
  return text;
}
