// The ANSI writer and the SGR sequences it (and the Pascal-source writer) builds.
#include "screenfile/row_writer.h"
#include "screenfile/writers.h"

namespace {

constexpr std::uint8_t AnsiStartAttr = 3;  // cyan on black, what a caller's terminal is taken to show

// ANSI text, one line per row, colour changes placed where the colour changes.
class AnsiFormat : public RowFormat {
 public:
  void Start(ScreenFileOutput& out, std::uint16_t action) override {
    if (action == ActionHome) out.Write("\x1b[H");
    else if (action == ActionClearScreen) out.Write(AnsiAttrFull(3, 0) + "\x1b[2J");
  }

  void Row(ScreenFileOutput& out, std::string_view chars, std::string_view attrs) override {
    std::string pending;
    for (std::size_t i = 0; i < chars.size(); ++i) {
      AppendAnsiColor(pending, assumed_, chars[i], static_cast<std::uint8_t>(attrs[i]));
      pending += chars[i];
      WriteIfLonger(out, pending, PendingLineLimit);
    }
    out.Write(pending);
    out.Write("\r\n");
  }

 private:
  std::uint8_t assumed_ = AnsiStartAttr;
};

}  // namespace

std::string AnsiColorDigit(std::uint8_t color) { return std::string(1, "04261537"[color & 7]); }

std::string AnsiAttrChange(std::uint8_t oldAttr, std::uint8_t newAttr) {
  if (oldAttr == newAttr) return {};
  const int oldFore = oldAttr & 7, newFore = newAttr & 7;
  const int oldBack = (oldAttr >> 4) & 7, newBack = (newAttr >> 4) & 7;
  // Bright and blink can only be switched off by a reset, which leaves 7 on 0.
  const bool reset = (oldAttr & 0x88 & ~(newAttr & 0x88)) != 0;
  const bool blink = (newAttr & 0x80) && (reset || !(oldAttr & 0x80));
  const bool bold = (newAttr & 0x08) && (reset || !(oldAttr & 0x08));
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

void WriteAnsi(std::string_view name, std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2,
               std::uint16_t action) {
  AnsiFormat format;
  WriteRows(name, x1, y1, x2, y2, action, format);
}
