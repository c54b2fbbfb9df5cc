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
constexpr std::string_view XBinExtensions[] = {".XB", ".XBIN"};
constexpr std::string_view BinExtensions[] = {".BIN"};
constexpr std::string_view AdfExtensions[] = {".ADF"};
constexpr std::string_view IdfExtensions[] = {".IDF"};
constexpr std::string_view TundraExtensions[] = {".TND"};
// The pipe-code boards and WWIV name their files .ASC, .ANS or .MSG like everyone else; the text
// for today's terminals is usually named .ans or .txt, which other formats own.
constexpr std::span<const std::string_view> NoExtensions;

// Extensions shared by several packages' codes.
constexpr std::string_view DetectedExtensions[] = {".BBS", ".MSG", ".ASC"};

constexpr SauceType NoRecord{};
constexpr SauceType AsciiRecord{.carried = true, .fileType = 0}, AnsiRecord{.carried = true, .fileType = 1},
                    AvatarRecord{.carried = true, .fileType = 5};
constexpr FormatCarries PackageCodes{.colours = Colours::Package, .width = WidthFrom::Screen};
constexpr FormatCarries Export{.width = WidthFrom::NeverRead};
// The formats of cells: their SAUCE types (XBin 6, BIN 5 with its file type the width's half, set
// as it is saved; TundraDraw a character file of type 8; ADF and IDF have none of their own), and
// what their bytes keep.
constexpr SauceType XBinRecord{.carried = true, .dataType = 6, .fileType = 0},
                    BinRecord{.carried = true, .dataType = 5, .fileType = 0},
                    TundraRecord{.carried = true, .dataType = 1, .fileType = 8},
                    UntypedRecord{.carried = true, .dataType = 0, .fileType = 0};
constexpr FormatCarries OwnCells{.width = WidthFrom::OwnBytes}, OwnLook{.width = WidthFrom::OwnBytes, .palette = true, .font = true};

constexpr ScreenFormat Formats[] = {
    {.name = "ans", .extensions = AnsiExtensions, .sauce = AnsiRecord, .read = ReadAnsiScreen, .write = WriteAnsi,
     .carries = {.colours = Colours::Exact, .ice = IceMarking::AnsiSequence}},
    {.name = "avt", .extensions = AvatarExtensions, .sauce = AvatarRecord, .read = ReadAvatarScreen, .write = WriteAvatar,
     .carries = {}},
    {.name = "asc", .extensions = PlainTextExtensions, .sauce = AsciiRecord, .read = ReadAnsiScreen,
     .write = WritePlainText, .carries = {.colours = Colours::None}},
    {.name = "pas", .extensions = PascalSourceExtensions, .sauce = NoRecord, .read = ReadCombinedScreen,
     .write = WritePascalSource, .carries = {.ice = IceMarking::PascalLine, .width = WidthFrom::Screen}},
    // The packages show their display files as they are, so a SAUCE record would reach the caller.
    {.name = "pcboard", .extensions = PcBoardExtensions, .sauce = NoRecord, .read = ReadPcBoard, .write = WritePcBoard,
     .carries = PackageCodes, .codes = PcBoardCodes},
    {.name = "wildcat", .extensions = WildcatExtensions, .sauce = NoRecord, .read = ReadWildcat, .write = WriteWildcat,
     .carries = PackageCodes, .codes = WildcatCodes},
    {.name = "ctrla", .extensions = CtrlAExtensions, .sauce = NoRecord, .read = ReadCtrlA, .write = WriteCtrlA,
     .carries = PackageCodes, .codes = CtrlACodes},
    {.name = "pipe", .extensions = NoExtensions, .sauce = NoRecord, .read = ReadPipe, .write = WritePipe,
     .carries = PackageCodes, .codes = PipeCodes},
    {.name = "wwiv", .extensions = NoExtensions, .sauce = NoRecord, .read = ReadWwiv, .write = WriteWwiv,
     .carries = PackageCodes, .codes = WwivHeartCodes},
    // The formats of cells (cell_formats.h).
    {.name = "xb", .extensions = XBinExtensions, .sauce = XBinRecord, .read = ReadXBinScreen, .write = WriteXBinFile,
     .carries = OwnLook},
    {.name = "bin", .extensions = BinExtensions, .sauce = BinRecord, .read = ReadBinScreen, .write = WriteBinFile,
     .carries = OwnCells},
    {.name = "adf", .extensions = AdfExtensions, .sauce = UntypedRecord, .read = ReadAdfScreen, .write = WriteAdfFile,
     .carries = OwnLook},
    {.name = "idf", .extensions = IdfExtensions, .sauce = UntypedRecord, .read = ReadIdfScreen, .write = WriteIdfFile,
     .carries = OwnLook},
    {.name = "tnd", .extensions = TundraExtensions, .sauce = TundraRecord, .read = ReadTundraScreen,
     .write = WriteTundraFile, .carries = {.colours = Colours::Exact, .width = WidthFrom::OwnBytes, .palette = true}},
    // The exports: a picture drawn by libansilove, and ANSI in UTF-8 for today's terminals.
    {.name = "png", .extensions = PngExtensions, .sauce = NoRecord, .read = nullptr, .write = WritePng, .carries = Export},
    {.name = "utf8", .extensions = NoExtensions, .sauce = NoRecord, .read = nullptr, .write = WriteUtf8Text,
     .carries = Export},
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
