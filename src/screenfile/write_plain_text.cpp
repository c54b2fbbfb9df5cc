// The plain-text writer: the characters only, a form feed first for Home and Clear Screen.
#include <utility>

#include "screenfile/row_writer.h"
#include "screenfile/writers.h"

WriteResult WritePlainText(const Document& doc, const Rect& area, SaveAction action, const WriteStyle& style) {
  const int fileCols = FileCols(doc, style);
  std::string out;
  if (action == SaveAction::Home || action == SaveAction::ClearScreen) out += '\f';
  for (std::span<const Cell> row : TrimmedRows(doc, area, Trailing::Blanks, fileCols)) {
    for (Cell cell : row) out += static_cast<char>(cell.ch);
    out += RowEnd(row, fileCols);
  }
  return {std::move(out), {}};
}
