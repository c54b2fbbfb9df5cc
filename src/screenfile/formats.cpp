#include "screenfile/formats.h"

#include <algorithm>
#include <string>

#include "platform/base/text.h"

namespace {

constexpr std::string_view AnsiExtensions[] = {".ANS"};
constexpr std::string_view AvatarExtensions[] = {".AVT"};
constexpr std::string_view PlainTextExtensions[] = {".ASC"};
constexpr std::string_view PascalSourceExtensions[] = {".PAS", ".INC"};

constexpr ScreenFormat Formats[] = {
    {"ans", AnsiExtensions, WriteAnsi, ScreenReader::AnsiInterpreter, true, 1, IceMarking::AnsiSequence},
    {"avt", AvatarExtensions, WriteAvatar, ScreenReader::AvatarInterpreter, true, 5, IceMarking::None},
    {"asc", PlainTextExtensions, WritePlainText, ScreenReader::AnsiInterpreter, true, 0, IceMarking::None},
    {"pas", PascalSourceExtensions, WritePascalSource, ScreenReader::CombinedInterpreter, false, 0, IceMarking::PascalLine},
};

// Names screens go by that no format writes, and how their files are read.
struct ReadingExtension {
  std::string_view extension;
  ScreenReader reader;
};
constexpr ReadingExtension OtherScreenExtensions[] = {
    {".TXT", ScreenReader::AnsiInterpreter},
    {".NFO", ScreenReader::AnsiInterpreter},
    {".DIZ", ScreenReader::AnsiInterpreter},
    {".BBS", ScreenReader::AvatarInterpreter},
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
  for (const ScreenFormat& format : Formats)
    if (std::ranges::find(format.extensions, ext) != format.extensions.end()) return format.reader;
  for (const ReadingExtension& other : OtherScreenExtensions)
    if (other.extension == ext) return other.reader;
  return ScreenReader::CombinedInterpreter;
}
