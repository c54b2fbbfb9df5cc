#include "screenfile/formats.h"

#include <algorithm>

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
// The pipe-code boards and WWIV name their files .ASC, .ANS or .MSG like everyone else.
constexpr std::span<const std::string_view> NoExtensions;

// Extensions shared by several packages' codes.
constexpr std::string_view DetectedExtensions[] = {".BBS", ".MSG", ".ASC"};

constexpr ScreenFormat Formats[] = {
    {"ans", AnsiExtensions, WriteAnsi, ScreenReader::CombinedInterpreter},
    {"avt", AvatarExtensions, WriteAvatar, ScreenReader::CombinedInterpreter},
    {"asc", PlainTextExtensions, WritePlainText, ScreenReader::CombinedInterpreter},
    {"pas", PascalSourceExtensions, WritePascalSource, ScreenReader::CombinedInterpreter},
    {"pcboard", PcBoardExtensions, WritePcBoard, ScreenReader::PcBoardCodes},
    {"wildcat", WildcatExtensions, WriteWildcat, ScreenReader::WildcatCodes},
    {"ctrla", CtrlAExtensions, WriteCtrlA, ScreenReader::CtrlACodes},
    {"pipe", NoExtensions, WritePipe, ScreenReader::PipeCodes},
    {"wwiv", NoExtensions, WriteWwiv, ScreenReader::WwivHeartCodes},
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
  return std::ranges::find(DetectedExtensions, ext) != std::end(DetectedExtensions);
}

const ScreenFormat* FormatNamed(std::string_view name) {
  for (const ScreenFormat& format : Formats)
    if (format.name == name) return &format;
  return nullptr;
}
