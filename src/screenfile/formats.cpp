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

constexpr SauceType NoRecord{};
constexpr SauceType AsciiRecord{true, 1, 0}, AnsiRecord{true, 1, 1}, AvatarRecord{true, 1, 5};
constexpr FormatCarries PackageCodes{Colours::Package, IceMarking::None, WidthFrom::Screen};
constexpr FormatCarries Export{Colours::Sixteen, IceMarking::None, WidthFrom::NeverRead};

constexpr ScreenFormat Formats[] = {
    {"ans", AnsiExtensions, AnsiRecord, ReadAnsiScreen, WriteAnsi, {Colours::Sixteen, IceMarking::AnsiSequence}},
    {"avt", AvatarExtensions, AvatarRecord, ReadAvatarScreen, WriteAvatar, {Colours::Sixteen}},
    {"asc", PlainTextExtensions, AsciiRecord, ReadAnsiScreen, WritePlainText, {Colours::None}},
    {"pas", PascalSourceExtensions, NoRecord, ReadCombinedScreen, WritePascalSource,
     {Colours::Sixteen, IceMarking::PascalLine, WidthFrom::Screen}},
    // The packages show their display files as they are, so a SAUCE record would reach the caller.
    {"pcboard", PcBoardExtensions, NoRecord, ReadPcBoard, WritePcBoard, PackageCodes, PcBoardCodes},
    {"wildcat", WildcatExtensions, NoRecord, ReadWildcat, WriteWildcat, PackageCodes, WildcatCodes},
    {"ctrla", CtrlAExtensions, NoRecord, ReadCtrlA, WriteCtrlA, PackageCodes, CtrlACodes},
    {"pipe", NoExtensions, NoRecord, ReadPipe, WritePipe, PackageCodes, PipeCodes},
    {"wwiv", NoExtensions, NoRecord, ReadWwiv, WriteWwiv, PackageCodes, WwivHeartCodes},
    // The exports: a picture drawn by libansilove, and ANSI in UTF-8 for today's terminals.
    {"png", PngExtensions, NoRecord, nullptr, WritePng, Export},
    {"utf8", NoExtensions, NoRecord, nullptr, WriteUtf8Text, Export},
};

// Names screens go by that no format writes, or that several packages share, and how their files
// are usually read.
struct ReadingExtension {
  std::string_view extension;
  ScreenReader reader;
};
constexpr ReadingExtension OtherScreenExtensions[] = {
    {".TXT", ReadAnsiScreen},
    {".NFO", ReadAnsiScreen},
    {".DIZ", ReadAnsiScreen},
    {".BBS", ReadAvatarScreen},
    {".MSG", ReadAnsiScreen},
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
  if (dot == std::string_view::npos || name.find('/', dot) != std::string_view::npos) return ReadCombinedScreen;
  std::string ext(name.substr(dot));
  for (char& c : ext) c = UpperCaseChar(c);
  for (const ReadingExtension& other : OtherScreenExtensions)
    if (other.extension == ext) return other.reader;
  for (const ScreenFormat& format : Formats)
    if (!format.IsExport() && std::ranges::find(format.extensions, ext) != format.extensions.end()) return format.read;
  return ReadCombinedScreen;
}
