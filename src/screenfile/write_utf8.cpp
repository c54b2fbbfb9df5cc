// The text for today's terminals: code page 437 as UTF-8, the colours as SGR sequences.
#include <optional>
#include <string>
#include <vector>

#include "platform/base/cell.h"
#include "platform/base/colour.h"
#include "platform/base/cp437.h"
#include "screenfile/row_writer.h"
#include "screenfile/writers.h"

namespace {

// What a cell shows on a terminal: its foreground and background (0 to 15 each in the 16
// colours, 0xRRGGBB in 24-bit ones) and whether it blinks.
struct Shown {
  std::uint32_t fore = 7, back = 0;
  bool blink = false;
};

// The colours a cell shows: bit 7 a bright background in iCE colours, else blinking. In 24-bit
// colours, an exact cell's own or the palette's; in the 16, an exact cell's nearest.
Shown ShownBy(const Cell& cell, const WriteStyle& style) {
  if (style.colors == TextColors::TrueColor)
    return {ForegroundOf(cell, style.palette), BackgroundOf(cell, style.palette, style.iceColors),
            !cell.exact && !style.iceColors && (cell.attr & Attr::Blink) != 0};
  const std::uint8_t attr = cell.attr;
  const bool bit7 = (attr & Attr::Blink) != 0;
  return {static_cast<std::uint32_t>(attr & 0x0F),
          static_cast<std::uint32_t>(((attr & Attr::Background) >> 4) | (style.iceColors && bit7 ? 8 : 0)),
          !style.iceColors && bit7};
}

// The SGR parameters for a colour in the style's colours: base is 30 for a foreground and 40 for
// a background (the bright ones of the 16 60 higher), and 38 or 48 say a 24-bit one.
std::string ColorParameters(std::uint32_t color, int base, TextColors colors) {
  if (colors == TextColors::TrueColor) {
    const std::uint32_t rgb = color;
    return std::to_string(base + 8) + ";2;" + std::to_string(rgb >> 16) + ";" + std::to_string(rgb >> 8 & 0xFF) + ";" +
           std::to_string(rgb & 0xFF);
  }
  return std::to_string(base + (color > 7 ? 60 : 0) + AnsiColorOf(static_cast<int>(color)));
}

// Writes one row's cells, changing the colours only where a cell shows a different one (a blank
// shows only its background); ends with a reset when the row set a colour. A row starts in the
// terminal's own colours, not blinking: the reset before it left them so.
void AppendRow(std::string& out, std::span<const Cell> row, const WriteStyle& style) {
  std::optional<std::uint32_t> fore, back;
  bool blink = false, set = false;
  for (Cell cell : row) {
    if (style.colors != TextColors::None) {
      const Shown want = ShownBy(cell, style);
      const bool blank = cell.ch == ' ';
      std::string parameters;
      const auto add = [&parameters](const std::string& p) { parameters += (parameters.empty() ? "" : ";") + p; };
      if (back != want.back) add(ColorParameters(want.back, 40, style.colors));
      if (!blank && fore != want.fore) add(ColorParameters(want.fore, 30, style.colors));
      if (!blank && blink != want.blink) add(want.blink ? "5" : "25");
      if (!parameters.empty()) {
        out += "\x1b[" + parameters + "m";
        set = true;
      }
      back = want.back;
      if (!blank) {
        fore = want.fore;
        blink = want.blink;
      }
    }
    AppendUtf8(out, Cp437ToUnicode(cell.ch));
  }
  if (set) out += "\x1b[0m";
  out += '\n';
}

}  // namespace

WriteResult WriteUtf8Text(const Document& doc, const Rect& area, SaveAction action, const WriteStyle& style) {
  std::string out;
  if (action == SaveAction::Home) out = "\x1b[H";
  if (action == SaveAction::ClearScreen) out = "\x1b[H\x1b[2J";
  const Trailing rule = style.colors == TextColors::None ? Trailing::Blanks : Trailing::UncolouredBlanks;
  for (std::span<const Cell> row : TrimmedRows(doc, area, rule, doc.Cols())) AppendRow(out, row, style);
  return {std::move(out), {}, {}};
}
