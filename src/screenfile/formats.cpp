#include "screenfile/formats.h"

#include <algorithm>
#include <string>

#include "platform/base/text.h"

namespace {

constexpr std::string_view AnsiExtensions[] = {".ANS"};
constexpr std::string_view AvatarExtensions[] = {".AVT"};
constexpr std::string_view PlainTextExtensions[] = {".ASC"};
constexpr std::string_view PascalSourceExtensions[] = {".PAS", ".INC"};
// PCBoard keeps no extension of its own; .PCB is the one the art packs and their viewers use.
constexpr std::string_view PcBoardExtensions[] = {".PCB"};
// Wildcat!'s display files (WELCOME1.BBS, ALT1.BBS...).
constexpr std::string_view WildcatExtensions[] = {".BBS"};
// Synchronet's text and menu files; WWIV's .MSG files hold heart codes, which a load tells apart.
constexpr std::string_view CtrlAExtensions[] = {".MSG"};
constexpr std::string_view PngExtensions[] = {".PNG"};
// The pipe-code boards and WWIV name their files .ASC, .ANS or .MSG like everyone else; the text
// for today's terminals is usually named .ans or .txt, which other formats own.
constexpr std::span<const std::string_view> NoExtensions;

// Extensions shared by several packages' codes.
constexpr std::string_view DetectedExtensions[] = {".BBS", ".MSG", ".ASC"};

constexpr ScreenFormat Formats[] = {
    {"ans", AnsiExtensions, WriteAnsi, ScreenReader::AnsiInterpreter, true, 1, IceMarking::AnsiSequence, nullptr, true},
    {"avt", AvatarExtensions, WriteAvatar, ScreenReader::AvatarInterpreter, true, 5, IceMarking::None},
    {"asc", PlainTextExtensions, WritePlainText, ScreenReader::AnsiInterpreter, true, 0, IceMarking::None},
    {"pas", PascalSourceExtensions, WritePascalSource, ScreenReader::CombinedInterpreter, false, 0, IceMarking::PascalLine},
    // The packages show their display files as they are, so a SAUCE record would reach the caller.
    {"pcboard", PcBoardExtensions, WritePcBoard, ScreenReader::PcBoardCodes, false, 0, IceMarking::None},
    {"wildcat", WildcatExtensions, WriteWildcat, ScreenReader::WildcatCodes, false, 0, IceMarking::None},
    {"ctrla", CtrlAExtensions, WriteCtrlA, ScreenReader::CtrlACodes, false, 0, IceMarking::None},
    {"pipe", NoExtensions, WritePipe, ScreenReader::PipeCodes, false, 0, IceMarking::None},
    {"wwiv", NoExtensions, WriteWwiv, ScreenReader::WwivHeartCodes, false, 0, IceMarking::None},
    // The exports: a picture drawn by libansilove, and ANSI in UTF-8 for today's terminals.
    {"png", PngExtensions, nullptr, ScreenReader::CombinedInterpreter, false, 0, IceMarking::None, WritePng},
    {"utf8", NoExtensions, nullptr, ScreenReader::CombinedInterpreter, false, 0, IceMarking::None, WriteUtf8Text},
};

// Names screens go by that no format writes, or that several packages share, and how their files
// are usually read.
struct ReadingExtension {
  std::string_view extension;
  ScreenReader reader;
};
constexpr ReadingExtension OtherScreenExtensions[] = {
    {".TXT", ScreenReader::AnsiInterpreter},
    {".NFO", ScreenReader::AnsiInterpreter},
    {".DIZ", ScreenReader::AnsiInterpreter},
    {".BBS", ScreenReader::AvatarInterpreter},
    {".MSG", ScreenReader::AnsiInterpreter},
};
constexpr std::size_t PlainTextRow = 2;
static_assert(Formats[PlainTextRow].name == "asc");

}  // namespace

std::span<const ScreenFormat> ScreenFormats() { return Formats; }

const ScreenFormat& PlainTextFormat() { return Formats[PlainTextRow]; }

const ScreenFormat& FormatForExtension(std::string_view ext) {
  for (const ScreenFormat& format : Formats)
    if (std::ranges::find(format.extensions, ext) != format.extensions.end()) return format;
  return PlainTextFormat();
}

bool ExtensionNeedsDetection(std::string_view ext) {
  std::string upper(ext);
  for (char& c : upper) c = UpperCaseChar(c);
  return std::ranges::find(DetectedExtensions, upper) != std::end(DetectedExtensions);
}

const ScreenFormat* FormatNamed(std::string_view name) {
  for (const ScreenFormat& format : Formats)
    if (format.name == name) return &format;
  return nullptr;
}

ScreenReader ReaderForName(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || name.find('/', dot) != std::string_view::npos) return ScreenReader::CombinedInterpreter;
  std::string ext(name.substr(dot));
  for (char& c : ext) c = UpperCaseChar(c);
  for (const ReadingExtension& other : OtherScreenExtensions)
    if (other.extension == ext) return other.reader;
  for (const ScreenFormat& format : Formats)
    if (!format.IsExport() && std::ranges::find(format.extensions, ext) != format.extensions.end()) return format.reader;
  return ScreenReader::CombinedInterpreter;
}
