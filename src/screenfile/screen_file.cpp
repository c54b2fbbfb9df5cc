#include "screenfile/screen_file.h"

#include <algorithm>
#include <ctime>
#include <optional>
#include <vector>

#include "platform/dos/dos_path.h"
#include "screenfile/coded_reader.h"
#include "screenfile/row_writer.h"
#include "screenfile/sauce.h"

namespace {

constexpr std::uint8_t Cr = 13, Esc = 27, BackQuote = 96, Bracket = '[';

// The SAUCE data type of character screens, and its file types that say how to read them.
constexpr std::uint8_t CharacterData = 1;
constexpr std::uint8_t AsciiFile = 0, AnsiFile = 1, AnsimationFile = 2, AvatarFile = 5;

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

}  // namespace

TermDialect DialectFor(const SauceRecord* record, std::string_view name) {
  return RecordedDialect(record).value_or(DialectOf(ReaderForName(name)));
}

ScreenReader ReaderFor(const SauceRecord* record, std::string_view name, std::span<const std::uint8_t> data) {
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
  if (IsCodedReader(read.reader)) {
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
  doc.Clear(ViewRows, Cell{' ', StartAttrOf(read.dialect)});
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
                        const ScreenInfo& info, std::string_view date, std::string_view name, TextColors colors,
                        bool nearestColours) {
  if (format.IsExport()) return format.exporter(doc, area, action, ExportStyle{info.iceColors, colors, info.palette});
  if (!format.KeepsExactColours())
    if (const auto exact = FirstExactCell(doc, area)) {
      if (!nearestColours) return {{}, UnwritableCell{exact->first, exact->second, UnwritableCell::Why::ExactColour}};
      return WriteScreen(format, InNearestColours(doc, info.palette, info.iceColors), area, action, info, date, name,
                         colors);
    }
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

Document InNearestColours(const Document& doc, const Palette& palette, bool iceColors) {
  Document nearest = doc;
  for (int y = 1; y <= nearest.Rows(); ++y)
    for (Cell& c : nearest.EditRow(y))
      if (c.exact) c = Cell{c.ch, NearestAttr(c.fg.Value(), c.bg.Value(), palette, iceColors)};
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
