// The Pascal-source writer: a procedure DoBanner that sends the ANSI form of the screen through
// the door program's AvStr and AvStrLn.
#include <utility>

#include "platform/base/text.h"
#include "screenfile/row_writer.h"
#include "screenfile/writers.h"

namespace {

// The text of a row is written as an AvStr line once it is longer than this.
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

// Appends one line of the source and its CR LF.
void AppendLine(std::string& out, std::string_view line) {
  out += line;
  out += "\r\n";
}

}  // namespace

WriteResult WritePascalSource(const Document& doc, const Rect& area, SaveAction action, const WriteStyle& style) {
  const int fileCols = FileCols(doc, style);
  std::string out;
  AppendLine(out, "Procedure DoBanner;");
  AppendLine(out, "  Begin");
  if (std::string start = AnsiStartSequence(action); !start.empty()) AppendLine(out, "  AvStr('" + start + "');");
  std::uint8_t assumed = AnsiStartAttr(action);
  const std::vector<std::span<const Cell>> rows = TrimmedRows(doc, area, Trailing::UncolouredBlanks, fileCols);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::span<const Cell> row = rows[i];
    std::string pending;
    for (Cell cell : row) {
      AppendAnsiColor(pending, assumed, cell);
      AppendQuoted(pending, static_cast<char>(cell.ch));
      if (pending.size() > PascalLineLimit) {
        AppendLine(out, "  AvStr('" + pending + "');");
        pending.clear();
      }
    }
    // A line end that scrolls the terminal's screen blanks the new row in the background in force:
    // black, as the trimmed blanks are.
    if (!RowEnd(row, fileCols).empty() && EndScrolls(i) && (assumed & BlankShows) != 0) {
      pending += AnsiAttrChange(assumed, assumed & 0x0F);
      assumed &= 0x0F;
    }
    // A row that reaches the last column has wrapped the cursor already: no line end after it.
    if (RowEnd(row, fileCols).empty()) {
      if (!pending.empty()) AppendLine(out, "  AvStr('" + pending + "');");
    } else {
      AppendLine(out, "  AvStrLn('" + pending + "');");
    }
  }
  AppendLine(out, "  End;");
  return {std::move(out), {}};
}
