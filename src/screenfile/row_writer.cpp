/*
 * Works out what the writers put down for each row: the cells worth writing, the line end after
 * them and the colour changes between them. TrimmedRows and RowEnd need the same fileCols, since
 * both judge by it whether a row fills the file's line. AppendAnsiColor carries the assumed
 * attribute from cell to cell; it begins as AnsiStartAttr of the action whose AnsiStartSequence
 * opened the file.
 */
#include "screenfile/row_writer.h"

std::vector<std::span<const Cell>> TrimmedRows(const Document& doc, const Rect& area, Trailing rule, int fileCols) {
  const Rect r = area.Within(doc.Bounds());
  std::vector<std::span<const Cell>> rows;
  if (r.Empty()) return rows;
  rows.reserve(static_cast<std::size_t>(r.Height()));
  for (int y = r.y1; y <= r.y2; ++y) {
    std::span<const Cell> cells = doc.Row(y).subspan(static_cast<std::size_t>(r.x1 - 1),
                                                      static_cast<std::size_t>(r.Width()));
    std::size_t n = cells.size();
    const auto leftOut = [rule](Cell c) { return c.ch == ' ' && (rule == Trailing::Blanks || !ShowsColouredBlank(c)); };
    // The empty test comes first, since rows.size() - 1 would wrap round on the first row. The
    // width test keeps back() from being asked of a row trimmed to nothing.
    const bool afterColouredWrap = rule == Trailing::UncolouredBlanks && !rows.empty() && EndScrolls(rows.size() - 1) &&
                                   rows.back().size() == static_cast<std::size_t>(fileCols) && ShowsColouredBlank(rows.back().back());
    if (!afterColouredWrap)
      while (n > 0 && leftOut(cells[n - 1])) --n;
    rows.push_back(cells.first(n));
  }
  return rows;
}

std::optional<std::pair<int, int>> FirstExactCell(const Document& doc, const Rect& area) {
  const Rect r = area.Within(doc.Bounds());
  if (r.Empty()) return std::nullopt;
  for (int y = r.y1; y <= r.y2; ++y) {
    const std::span<const Cell> row = doc.Row(y);
    for (int x = r.x1; x <= r.x2; ++x)
      if (row[static_cast<std::size_t>(x - 1)].exact) return std::pair{x, y};
  }
  return std::nullopt;
}

int FileCols(const Document& doc, const WriteStyle& style) { return style.fileCols > 0 ? style.fileCols : doc.Cols(); }

std::string_view RowEnd(std::span<const Cell> row, int fileCols) {
  return row.size() == static_cast<std::size_t>(fileCols) ? std::string_view{} : "\r\n";
}

bool NeedsColorChange(std::uint8_t assumed, Cell cell) {
  // From 0x07, a blank in 0x0F needs no change, as both backgrounds are black; a blank in 0x17
  // does.
  return cell.attr != assumed && (cell.ch != ' ' || (cell.attr & BlankShows) != (assumed & BlankShows));
}

void AppendAnsiColor(std::string& out, std::uint8_t& assumed, Cell cell) {
  // A skipped blank leaves assumed alone, so the next cell is compared with the colour really in
  // force.
  if (!NeedsColorChange(assumed, cell)) return;
  out += AnsiAttrChange(assumed, cell.attr);
  assumed = cell.attr;
}

std::string AnsiStartSequence(SaveAction action) {
  switch (action) {
    case SaveAction::Home: return "\x1b[H";
    case SaveAction::ClearScreen: return AnsiAttrFull(3, 0) + "\x1b[2J";
    default: return {};
  }
}

std::uint8_t AnsiStartAttr(SaveAction action) { return action == SaveAction::ClearScreen ? 0x03 : 0x07; }
