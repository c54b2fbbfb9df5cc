// The ANSI writer and the SGR sequences it (and the Pascal-source writer) builds.
#include <utility>

#include "platform/base/cell.h"
#include "screenfile/row_writer.h"
#include "screenfile/writers.h"

std::string AnsiColorDigit(std::uint8_t color) { return std::string(1, static_cast<char>('0' + AnsiColorOf(color))); }

std::string AnsiAttrChange(std::uint8_t oldAttr, std::uint8_t newAttr) {
  if (oldAttr == newAttr) return {};
  const int oldFore = oldAttr & Attr::Foreground, newFore = newAttr & Attr::Foreground;
  const int oldBack = (oldAttr & Attr::Background) >> 4, newBack = (newAttr & Attr::Background) >> 4;
  // Bright and blink can only be switched off by a reset, which leaves 7 on 0.
  const int brightBlink = Attr::Bright | Attr::Blink;
  const bool reset = (oldAttr & brightBlink & ~(newAttr & brightBlink)) != 0;
  const bool blink = (newAttr & Attr::Blink) && (reset || !(oldAttr & Attr::Blink));
  const bool bold = (newAttr & Attr::Bright) && (reset || !(oldAttr & Attr::Bright));
  const bool fore = oldFore != newFore || (reset && newFore != 7);
  const bool back = oldBack != newBack || (reset && newBack != 0);
  std::string s = "\x1b[";
  if (reset) s += "0;";
  if (blink) s += "5;";
  if (bold) s += "1;";
  if (fore) s += "3" + AnsiColorDigit(static_cast<std::uint8_t>(newFore)) + ";";
  if (back) s += "4" + AnsiColorDigit(static_cast<std::uint8_t>(newBack)) + ";";
  s.back() = 'm';
  return s;
}

std::string AnsiAttrFull(std::uint8_t fore, std::uint8_t back) {
  std::string s = "\x1b[0;";
  if (fore > 7) {
    s += "1;";
    fore = static_cast<std::uint8_t>(fore - 8);
  }
  if (back > 7) {
    s += "5;";
    back = static_cast<std::uint8_t>(back - 8);
  }
  return s + "3" + AnsiColorDigit(fore) + ";4" + AnsiColorDigit(back) + "m";
}

namespace {

// What a reader of the bytes so far shows the next character in: the SGR attribute, and over it
// the 24-bit colours of PabloDraw's sequences (set: not known to be the attribute's).
struct AnsiPen {
  explicit AnsiPen(std::uint8_t a) : attr(a) {}
  std::uint8_t attr;
  bool fgSet = false, bgSet = false;
  Rgb fg, bg;
};

// PabloDraw's 24-bit colour: ESC[0;R;G;Bt for the background, ESC[1;R;G;Bt for the foreground.
std::string PabloColor(bool foreground, Rgb c) {
  return std::string("\x1b[") + (foreground ? "1;" : "0;") + std::to_string(c.r) + ";" + std::to_string(c.g) + ";" +
         std::to_string(c.b) + "t";
}

// Appends what a cell needs before it. A palette cell gets the SGR change, or, where 24-bit colours
// are in force that it would show, a full SGR setting that ends them. An exact cell gets the SGR
// change to its nearest colours (for readers without 24-bit colours) and then PabloDraw's
// sequences for the colours it shows; after any SGR both are said again, since readers let an SGR
// change (bold, a colour) act on a 24-bit colour too.
void AppendCellColor(std::string& out, AnsiPen& pen, const Cell& cell) {
  const bool blank = cell.ch == ' ';
  if (!cell.exact) {
    if (!pen.bgSet && !(pen.fgSet && !blank)) {
      AppendAnsiColor(out, pen.attr, cell);
      return;
    }
    out += AnsiAttrFull(cell.attr & 0x0F, static_cast<std::uint8_t>(cell.attr >> 4));
    pen = AnsiPen{cell.attr};
    return;
  }
  if (NeedsColorChange(pen.attr, NearestCell(cell))) {
    AppendAnsiColor(out, pen.attr, NearestCell(cell));
    pen.fgSet = pen.bgSet = false;
  }
  if (!pen.bgSet || pen.bg != cell.bg) {
    out += PabloColor(false, cell.bg);
    pen.bgSet = true;
    pen.bg = cell.bg;
  }
  if (!blank && (!pen.fgSet || pen.fg != cell.fg)) {
    out += PabloColor(true, cell.fg);
    pen.fgSet = true;
    pen.fg = cell.fg;
  }
}

}  // namespace

WriteResult WriteAnsi(const Document& doc, const Rect& area, SaveAction action, const WriteStyle& style) {
  const int fileCols = FileCols(doc, style);
  std::string out = AnsiStartSequence(action);
  AnsiPen pen{AnsiStartAttr(action)};
  const std::vector<std::span<const Cell>> rows = TrimmedRows(doc, area, Trailing::UncolouredBlanks, fileCols);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    for (const Cell& cell : rows[i]) {
      AppendCellColor(out, pen, cell);
      out += static_cast<char>(cell.ch);
    }
    // A line end that scrolls the reader's screen blanks the new row in the background in force:
    // black, as the trimmed blanks are.
    if (!RowEnd(rows[i], fileCols).empty() && EndScrolls(i) && pen.bgSet && pen.bg != Rgb{}) {
      out += AnsiAttrFull(pen.attr & 0x0F, 0);
      pen = AnsiPen{static_cast<std::uint8_t>(pen.attr & 0x0F)};
    } else if (!RowEnd(rows[i], fileCols).empty() && EndScrolls(i) && !pen.bgSet && (pen.attr & BlankShows) != 0) {
      out += AnsiAttrChange(pen.attr, pen.attr & 0x0F);
      pen.attr &= 0x0F;
    }
    out += RowEnd(rows[i], fileCols);
  }
  // A file without ESC has its back quotes before "[" read as ESC (hand-typed screens): a reset,
  // which changes nothing at the start, keeps the drawing's back quotes what they are.
  if (out.find('\x1b') == std::string::npos && out.find("`[") != std::string::npos) out.insert(0, "\x1b[0m");
  return {std::move(out), {}};
}
