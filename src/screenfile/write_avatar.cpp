// The Avatar writer: colour commands (^V^A attr) and run-length repeats (^Y char count).
#include <initializer_list>
#include <utility>

#include "screenfile/avatar_codes.h"
#include "screenfile/row_writer.h"
#include "screenfile/writers.h"

namespace {

// The attribute the writer takes a reader to start in, so that the first cell always gets its
// colour command unless it is black on black.
constexpr std::uint8_t AvatarStartAttr = 0;

// Appends the bytes given, each as a char.
void AppendBytes(std::string& out, std::initializer_list<std::uint8_t> bytes) {
  for (std::uint8_t b : bytes) out += static_cast<char>(b);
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
      AppendBytes(out, {Avatar::Command, Avatar::SetAttr, cell.attr});
      assumed = cell.attr;
    }
    if (!runOpen) {
      if (i + 2 < n && cells[i + 1] == cell && cells[i + 2] == cell) {
        runOpen = true;
        runCount = 1;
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

WriteResult WriteAvatar(const Document& doc, const Rect& area, SaveAction action) {
  std::string out;
  if (action == SaveAction::Home) AppendBytes(out, {Avatar::Command, Avatar::Goto, 1, 1});
  else if (action == SaveAction::ClearScreen) AppendBytes(out, {Avatar::ClearScreen});
  std::uint8_t assumed = AvatarStartAttr;
  for (std::span<const Cell> row : TrimmedRows(doc, area)) {
    AppendAvatarRow(out, assumed, row);
    out += "\r\n";
  }
  return {std::move(out), {}};
}
