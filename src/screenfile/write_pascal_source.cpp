// The Pascal-source writer: a procedure DoBanner that sends the ANSI form of the screen through
// the door program's AvStr and AvStrLn.
#include "platform/base/text.h"
#include "screenfile/row_writer.h"
#include "screenfile/writers.h"

namespace {

constexpr std::uint8_t PascalStartAttr = 3;
// The pending text of a row is written as an AvStr line once it is longer than this.
constexpr std::size_t PascalLineLimit = 100;

// Appends one character to the inside of a quoted Pascal string. An apostrophe is doubled; the
// bytes a Pascal compiler cannot take inside quotes (0, LF, CR and ^Z, which ends a source
// file) close the quotes and stand as character constants: 'ab'#13'cd'.
void AppendQuoted(std::string& text, char ch) {
  switch (ch) {
    case '\'': text += "''"; break;
    case '\0':
    case '\n':
    case '\r':
    case 26: text += "'#" + LongToStr(static_cast<unsigned char>(ch)) + "'"; break;
    default: text += ch;
  }
}

class PascalSourceFormat : public RowFormat {
 public:
  void Start(ScreenFileOutput& out, std::uint16_t action) override {
    out.WriteLine("Procedure DoBanner;");
    out.WriteLine("  Begin");
    if (action == ActionHome) out.WriteLine("  AvStr('\x1b[H');");
    else if (action == ActionClearScreen) out.WriteLine("  AvStr('" + AnsiAttrFull(3, 0) + "\x1b[2J');");
  }

  void Row(ScreenFileOutput& out, std::string_view chars, std::string_view attrs) override {
    std::string pending;
    for (std::size_t i = 0; i < chars.size(); ++i) {
      AppendAnsiColor(pending, assumed_, chars[i], static_cast<std::uint8_t>(attrs[i]));
      AppendQuoted(pending, chars[i]);
      if (pending.size() > PascalLineLimit) {
        out.WriteLine("  AvStr('" + pending + "');");
        pending.clear();
      }
    }
    out.WriteLine("  AvStrLn('" + pending + "');");
  }

  void End(ScreenFileOutput& out) override { out.WriteLine("  End;"); }

 private:
  std::uint8_t assumed_ = PascalStartAttr;
};

}  // namespace

void WritePascalSource(std::string_view name, std::uint8_t x1, std::uint8_t y1, std::uint8_t x2,
                       std::uint8_t y2, std::uint16_t action) {
  PascalSourceFormat format;
  WriteRows(name, x1, y1, x2, y2, action, format);
}
