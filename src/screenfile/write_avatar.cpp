// The Avatar writer: colour commands (^V^A attr) and run-length repeats (^Y char count).
#include <initializer_list>
#include <utility>

#include "screenfile/avatar_codes.h"
#include "screenfile/row_writer.h"
#include "screenfile/writers.h"

namespace {

// Appends the bytes given, each as a char.
void AppendBytes(std::string& out, std::initializer_list<std::uint8_t> bytes) {
  for (std::uint8_t b : bytes) out += static_cast<char>(b);
}

// The attribute the writer takes a reader to start in: cyan on black, where an Avatar terminal
// starts and its clear screen resets to.
constexpr std::uint8_t AvatarStartAttr = 3;

constexpr std::uint8_t Dle = 16, BackQuote = '`';

// Appends the colour command for an attribute. The attributes that are DLE itself and the back
// quote take the form Maximus writes, ^V^A DLE and the attribute with bit 7 flipped, so that the
// first is not read as that form and the second never stands before a "[".
void AppendColor(std::string& out, std::uint8_t attr) {
  if (attr == Dle || attr == BackQuote) AppendBytes(out, {Avatar::Command, Avatar::SetAttr, Dle, static_cast<std::uint8_t>(attr ^ 0x80)});
  else AppendBytes(out, {Avatar::Command, Avatar::SetAttr, attr});
}

// True for a character that an Avatar reader would take as a command if it stood alone: it is
// written as a run of one, which draws any character but BEL, BS, LF and CR.
bool NeedsRunOfOne(std::uint8_t ch, std::uint8_t next) {
  switch (ch) {
    case 9:   // TAB moves
    case 12:  // ^L clears the screen
    case 22:  // ^V starts a command
    case 25:  // ^Y starts a run
    case 26:  // ^Z may end the file
    case 27:  // ESC starts a sequence
      return true;
    case BackQuote:  // a back quote before "[" may be read as ESC
      return next == '[';
    default:
      return false;
  }
}

// Appends one row: a colour command wherever the colour changes, and three or more equal cells
// (character and attribute) as one repeat. A run never crosses the row's end.
void AppendAvatarRow(std::string& out, std::uint8_t& assumed, std::span<const Cell> cells) {
  const std::size_t n = cells.size();
  bool runOpen = false;
  int runCount = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const Cell cell = cells[i];
    if (NeedsColorChange(assumed, cell)) {
      AppendColor(out, cell.attr);
      assumed = cell.attr;
    }
    if (!runOpen) {
      if (i + 2 < n && cells[i + 1] == cell && cells[i + 2] == cell) {
        runOpen = true;
        runCount = 1;
      } else if (NeedsRunOfOne(cell.ch, i + 1 < n ? cells[i + 1].ch : 0)) {
        AppendBytes(out, {Avatar::RepeatChar, cell.ch, 1});
      } else {
        out += static_cast<char>(cell.ch);
      }
    } else if (i + 1 < n && cells[i + 1] == cell) {
      ++runCount;
    } else {
      AppendBytes(out, {Avatar::RepeatChar, cell.ch, static_cast<std::uint8_t>(runCount + 1)});
      runOpen = false;
    }
  }
}

}  // namespace

WriteResult WriteAvatar(const Document& doc, const Rect& area, SaveAction action, const WriteStyle& style) {
  const int fileCols = FileCols(doc, style);
  std::string out;
  if (action == SaveAction::Home) AppendBytes(out, {Avatar::Command, Avatar::Goto, 1, 1});
  else if (action == SaveAction::ClearScreen) AppendBytes(out, {Avatar::ClearScreen});
  std::uint8_t assumed = AvatarStartAttr;
  const std::vector<std::span<const Cell>> rows = TrimmedRows(doc, area, Trailing::UncolouredBlanks, fileCols);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    AppendAvatarRow(out, assumed, rows[i]);
    // A line end that scrolls the reader's screen blanks the new row in the attribute in force:
    // black, as the trimmed blanks are.
    if (!RowEnd(rows[i], fileCols).empty() && EndScrolls(i) && (assumed & BlankShows) != 0) {
      assumed &= 0x0F;
      AppendColor(out, assumed);
    }
    out += RowEnd(rows[i], fileCols);
  }
  return {std::move(out), {}};
}
