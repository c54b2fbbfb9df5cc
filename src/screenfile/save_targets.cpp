#include "screenfile/save_targets.h"

#include <iterator>
#include <string>

#include "platform/base/text.h"
#include "platform/dos/dos_path.h"

namespace {

// The formats a name without a dot is saved in, one file each (the name and the format's own
// extension), in the order they are written.
constexpr std::string_view NoExtensionFormats[] = {"asc", "ans", "avt"};

// Why a format cannot write a cell, by UnwritableCell::Why.
constexpr std::string_view RefusalReasons[] = {
    "no code for its colour",
    "its character is reserved",
    "its text reads as a code",
    "the drawing would scroll",
    "it has no 24-bit colours (choose the nearest colours)",
    "it blinks, which the format shows only as a bright background (iCE colours)",
};
static_assert(std::size(RefusalReasons) == static_cast<std::size_t>(UnwritableCell::Why::Blink) + 1);

}  // namespace

Rect DrawingExtent(const Document& doc) {
  int last = 1;
  for (int y = 1; y <= doc.Rows(); ++y)
    for (const Cell& c : doc.Row(y))
      if (c.ch != ' ' || (c.attr & Attr::Background) != 0) {
        last = y;
        break;
      }
  return Rect{1, 1, doc.Cols(), last};
}

std::string RefusalText(const ScreenFormat& format, const UnwritableCell& cell) {
  return std::string(format.name) + " cannot write cell " + std::to_string(cell.x) + "," + std::to_string(cell.y) +
         ": " + std::string(RefusalReasons[static_cast<std::size_t>(cell.why)]);
}

std::string WriteFailureText(const ScreenFormat& format, const WriteResult& written) {
  if (written.refused) return RefusalText(format, *written.refused);
  return std::string(format.name) + ": " + written.failure;
}

const ScreenFormat& FormatForName(std::string_view name) { return FormatForExtension(UpperCase(FSplit(name).ext)); }

std::vector<SaveTarget> SaveTargets(const std::string& name) {
  if (name.find('.') != std::string::npos) return {{name, &FormatForName(name)}};
  // The extensions added take the name's case: small letters for a name in small letters only.
  const std::string base = JustFileName(name);
  const bool small = LowerCase(base) == base && UpperCase(base) != base;
  std::vector<SaveTarget> targets;
  for (std::string_view formatName : NoExtensionFormats) {
    const ScreenFormat* format = FormatNamed(formatName);
    const std::string ext(format->extensions.front());
    targets.push_back({name + (small ? LowerCase(ext) : ext), format});
  }
  return targets;
}

