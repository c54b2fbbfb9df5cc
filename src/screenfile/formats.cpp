#include "screenfile/formats.h"

#include <algorithm>

namespace {

constexpr std::string_view AnsiExtensions[] = {".ANS"};
constexpr std::string_view AvatarExtensions[] = {".AVT"};
constexpr std::string_view PlainTextExtensions[] = {".ASC"};
constexpr std::string_view PascalSourceExtensions[] = {".PAS", ".INC"};

constexpr ScreenFormat Formats[] = {
    {"ans", AnsiExtensions, WriteAnsi, ScreenReader::CombinedInterpreter},
    {"avt", AvatarExtensions, WriteAvatar, ScreenReader::CombinedInterpreter},
    {"asc", PlainTextExtensions, WritePlainText, ScreenReader::CombinedInterpreter},
    {"pas", PascalSourceExtensions, WritePascalSource, ScreenReader::CombinedInterpreter},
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
