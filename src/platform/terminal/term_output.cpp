#include "platform/terminal/term_output.h"

#include <algorithm>
#include <sstream>
#include <string_view>
#include <vector>

#include "platform/base/cp437.h"

namespace {

// Monochrome renditions, held in the same int as colour attributes.
enum : int { MonoBold = 1, MonoUnderline = 2, MonoReverse = 4, MonoBlink = 8 };

// True when a monochrome attribute shows nothing (the character is not displayed).
constexpr bool MonoInvisible(std::uint8_t attr) { return (attr & 0x77) == 0; }

// Colour renditions: the foreground's colour in bits 0-25, the background's in bits 26-51, blink
// in bit 52. A colour is one of the terminal's 16 (0-15), of xterm's 256, or a 24-bit one, its kind
// in bits 24 and 25.
enum : Rendition { Indexed = 0, Xterm = Rendition{1} << 24, Direct = Rendition{2} << 24 };
constexpr Rendition ColorBits = (Rendition{1} << 26) - 1, KindBits = Rendition{3} << 24, ValueBits = 0xFFFFFF;
constexpr Rendition ColorBlink = Rendition{1} << 52;

// How a 24-bit colour is shown in the mode: itself, the nearest of xterm's 256, of the 16.
Rendition ColorFor(std::uint32_t rgb, ColorMode mode) {
  if (mode == ColorMode::TrueColor) return Direct | rgb;
  if (mode == ColorMode::Ansi256) return Xterm | NearestXterm256(rgb);
  return Indexed | NearestColor(rgb, DefaultPalette);
}

// How the drawing's palette colour c (0-15) is shown: exactly on a 24-bit terminal; elsewhere as
// the terminal's own colour c while the palette is the VGA one, else as the palette's colour is.
Rendition PaletteColor(int c, ColorMode mode, const Palette& palette) {
  if (mode != ColorMode::TrueColor && palette == DefaultPalette) return Indexed | c;
  return ColorFor(palette[static_cast<std::size_t>(c)], mode);
}

// The rendition a cell is shown in: its colours and blink in colour, the monochrome flags
// otherwise (an exact cell's nearest attribute). A cell of the program's own screen is in the
// terminal's own 16 colours, a drawing's in the drawing's palette. In iCE colours bit 7 makes the
// background bright and nothing blinks; an exact cell never blinks.
Rendition RenditionOf(const Cell& cell, ColorMode mode, bool ice, const Palette& palette) {
  std::uint8_t attr = cell.attr;
  if (mode != ColorMode::Mono) {
    if (cell.exact) return ColorFor(cell.fg.Value(), mode) | ColorFor(cell.bg.Value(), mode) << 26;
    const int fore = attr & 0x0F, back = ((attr >> 4) & 7) | (ice && (attr & 0x80) ? 8 : 0);
    const Rendition blink = !ice && (attr & 0x80) ? ColorBlink : 0;
    if (cell.chrome) return Indexed | fore | (Indexed | back) << 26 | blink;
    return PaletteColor(fore, mode, palette) | PaletteColor(back, mode, palette) << 26 | blink;
  }
  if (ice) attr &= 0x7F;
  if (MonoInvisible(attr)) return 0;
  int r = (attr & 0x80) ? MonoBlink : 0;
  if (attr & 0x08) r |= MonoBold;
  if ((attr & 0x77) == 0x70) return r | MonoReverse;
  if ((attr & 0x07) == 0x01) r |= MonoUnderline;
  return r;
}

// Appends a number in decimal.
void AppendNumber(std::string& out, int n) { out += std::to_string(n); }

// The SGR parameter that sets foreground (fg true) or background colour c: one of the terminal's
// 16, of xterm's 256, or a 24-bit one.
void AppendColor(std::string& out, Rendition c, bool fg) {
  if ((c & KindBits) == Xterm) {
    out += fg ? "38;5;" : "48;5;";
    AppendNumber(out, static_cast<int>(c & ValueBits));
    return;
  }
  if ((c & KindBits) == Direct) {
    const auto rgb = static_cast<std::uint32_t>(c & ValueBits);
    out += fg ? "38;2;" : "48;2;";
    AppendNumber(out, static_cast<int>(rgb >> 16));
    out += ';';
    AppendNumber(out, static_cast<int>(rgb >> 8 & 0xFF));
    out += ';';
    AppendNumber(out, static_cast<int>(rgb & 0xFF));
  } else {
    AppendNumber(out, ((c & 8) ? (fg ? 90 : 100) : (fg ? 30 : 40)) + AnsiColorOf(static_cast<int>(c & 7)));
  }
}

// Adds one SGR parameter, with the separator before it when needed.
void AppendParam(std::string& params, std::string_view p) {
  if (!params.empty()) params += ';';
  params += p;
}

// The SGR parameters that set rendition to from the reset state.
std::string FullSgr(Rendition to, ColorMode mode) {
  std::string p = "0";
  if (mode == ColorMode::Mono) {
    if (to & MonoBold) p += ";1";
    if (to & MonoUnderline) p += ";4";
    if (to & MonoReverse) p += ";7";
    if (to & MonoBlink) p += ";5";
    return p;
  }
  p += ';';
  AppendColor(p, to & ColorBits, true);
  p += ';';
  AppendColor(p, to >> 26 & ColorBits, false);
  if (to & ColorBlink) p += ";5";
  return p;
}

// The SGR parameters that change rendition from to to, touching only what differs.
std::string ChangeSgr(Rendition from, Rendition to, ColorMode mode) {
  std::string p;
  if (mode == ColorMode::Mono) {
    struct Flag {
      int bit;
      const char *on, *off;
    };
    static constexpr Flag flags[] = {{MonoBold, "1", "22"}, {MonoUnderline, "4", "24"},
                                     {MonoReverse, "7", "27"}, {MonoBlink, "5", "25"}};
    for (const Flag& f : flags)
      if ((from ^ to) & f.bit) AppendParam(p, (to & f.bit) ? f.on : f.off);
    return p;
  }
  if ((from ^ to) & ColorBits) {
    std::string c;
    AppendColor(c, to & ColorBits, true);
    AppendParam(p, c);
  }
  if ((from ^ to) >> 26 & ColorBits) {
    std::string c;
    AppendColor(c, to >> 26 & ColorBits, false);
    AppendParam(p, c);
  }
  if ((from ^ to) & ColorBlink) AppendParam(p, (to & ColorBlink) ? "5" : "25");
  return p;
}

// Appends the SGR sequence that makes rendition to current; nothing when it already is.
void AppendSgr(std::string& out, Rendition& current, Rendition to, ColorMode mode) {
  if (current == to) return;
  std::string params = FullSgr(to, mode);
  if (current >= 0) {
    std::string change = ChangeSgr(current, to, mode);
    if (change.size() < params.size()) params = change;
  }
  out += "\x1b[";
  out += params;
  out += 'm';
  current = to;
}

// Appends one cell: its SGR change, if any, and its character as UTF-8.
void AppendCell(std::string& out, Rendition& sgr, const Cell& cell, ColorMode mode, bool ice, const Palette& palette) {
  AppendSgr(out, sgr, RenditionOf(cell, mode, ice, palette), mode);
  bool blank = mode == ColorMode::Mono && MonoInvisible(ice ? cell.attr & 0x7F : cell.attr);
  AppendUtf8(out, blank ? U' ' : Cp437ToUnicode(cell.ch));
}

// A CSI with one number and a final byte.
std::string CsiNumber(int n, char final) {
  std::string s = "\x1b[";
  if (n != 1) AppendNumber(s, n);
  s += final;
  return s;
}

// The shortest bytes that move the cursor from (row, col) to (toRow, toCol); col 0 is unknown.
std::string CursorMove(int row, int col, int toRow, int toCol) {
  std::string absolute = "\x1b[";
  if (toRow != 1 || toCol != 1) AppendNumber(absolute, toRow);
  if (toCol != 1) {
    absolute += ';';
    AppendNumber(absolute, toCol);
  }
  absolute += 'H';

  std::string relative;
  int fromCol = col;
  if (toCol == 1 && col != 1) {
    relative = "\r";
    fromCol = 1;
  } else if (col == 0) {
    relative = "\r";
    fromCol = 1;
  }
  int dy = toRow - row;
  if (dy == 1) relative += '\n';
  else if (dy > 1) relative += CsiNumber(dy, 'B');
  else if (dy < 0) relative += CsiNumber(-dy, 'A');
  int dx = toCol - fromCol;
  if (dx > 0) relative += CsiNumber(dx, 'C');
  else if (dx == -1) relative += '\b';
  else if (dx < 0) relative += CsiNumber(-dx, 'D');
  return relative.size() < absolute.size() ? relative : absolute;
}

// The terminal's cursor and rendition as the renderer tracks them while it writes a frame.
struct Head {
  Rendition sgr;
  int shape;
  bool visible;
  int row, col;
};

// Writes the cells of row r from column from to column to (1-based, inclusive).
void AppendRun(std::string& out, Head& st, const TermFrame& next, int r, int from, int to, ColorMode mode) {
  for (int c = from; c <= to; ++c) AppendCell(out, st.sgr, next.At(c, r), mode, next.iceColors, next.palette);
  st.row = r;
  st.col = to == next.cols ? 0 : to + 1;
}

// Sends every cell after clearing the terminal.
void RepaintAll(std::string& out, Head& st, const TermFrame& next, ColorMode mode) {
  out += "\x1b[0m\x1b[H\x1b[2J";
  st.sgr = -1;
  st.shape = -1;
  for (int r = 1; r <= next.rows; ++r) {
    if (r > 1) out += "\r\n";
    AppendRun(out, st, next, r, 1, next.cols, mode);
  }
}

// A stretch of changed cells in one row, columns from to to (1-based, inclusive).
struct Segment {
  int row, from, to;
};

// The stretches of cells of next that differ from what the terminal shows, row by row.
std::vector<Segment> ChangedSegments(const TermState& st, const TermFrame& next) {
  std::vector<Segment> segments;
  for (int r = 1; r <= next.rows; ++r) {
    const Cell* want = &next.At(1, r);
    const Cell* have = &st.frame.At(1, r);
    for (int c = 1; c <= next.cols; ++c) {
      if (SameOnScreen(want[c - 1], have[c - 1])) continue;
      int end = c;
      while (end < next.cols && !SameOnScreen(want[end], have[end])) ++end;
      segments.push_back({r, c, end});
      c = end;
    }
  }
  return segments;
}

// Writes one changed stretch. When the cursor stands before it in its row, the cells between are
// sent again (as next has them) if that is shorter than moving the cursor past them.
void SendSegment(std::string& out, Head& st, const TermFrame& next, Segment seg, ColorMode mode) {
  const Cell* want = &next.At(1, seg.row);
  if (st.row == seg.row && st.col != 0 && st.col < seg.from) {
    std::string fill;
    Rendition sgr = st.sgr;
    for (int k = st.col; k < seg.from; ++k) AppendCell(fill, sgr, want[k - 1], mode, next.iceColors, next.palette);
    if (fill.size() <= CursorMove(st.row, st.col, seg.row, seg.from).size()) {
      out += fill;
      st.sgr = sgr;
      st.col = seg.from;
    }
  }
  if (st.row != seg.row || st.col != seg.from) out += CursorMove(st.row, st.col, seg.row, seg.from);
  AppendRun(out, st, next, seg.row, seg.from, seg.to, mode);
}

// At most this many changed cells are tried in every order of their renditions.
constexpr int OrderedCellsLimit = 256;
constexpr std::size_t OrderedGroupsLimit = 4;

// The orders worth trying for the changed stretches: the screen's order, and, for a small change,
// every order of the renditions the stretches begin with (each rendition's stretches in the
// screen's order), so that one colour change can serve many stretches.
std::vector<std::vector<Segment>> SegmentOrders(const std::vector<Segment>& segments, const TermFrame& next,
                                                ColorMode mode) {
  std::vector<std::vector<Segment>> orders{segments};
  int cells = 0;
  std::vector<Rendition> groups;
  std::vector<int> groupOf;
  for (const Segment& seg : segments) {
    cells += seg.to - seg.from + 1;
    const Rendition r = RenditionOf(next.At(seg.from, seg.row), mode, next.iceColors, next.palette);
    auto it = std::find(groups.begin(), groups.end(), r);
    groupOf.push_back(static_cast<int>(it - groups.begin()));
    if (it == groups.end()) groups.push_back(r);
  }
  if (cells > OrderedCellsLimit || groups.size() < 2 || groups.size() > OrderedGroupsLimit) return orders;
  std::vector<int> rank(groups.size());
  for (std::size_t i = 0; i < rank.size(); ++i) rank[i] = static_cast<int>(i);
  do {
    std::vector<Segment> order;
    for (int g : rank)
      for (std::size_t i = 0; i < segments.size(); ++i)
        if (groupOf[i] == g) order.push_back(segments[i]);
    orders.push_back(std::move(order));
  } while (std::next_permutation(rank.begin(), rank.end()));
  return orders;
}

// At most this many changed stretches are tried with the saved cursor holding a place and rendition.
constexpr std::size_t BracketedSegmentsLimit = 8;

// Writes the stretches in their order; those from bracketFrom on between DECSC and DECRC, so that
// the cursor and rendition before them come back in two bytes (a visit to the status line and
// back costs no second colour change).
void SendSegments(std::string& out, Head& st, const TermFrame& next, const std::vector<Segment>& order,
                  std::size_t bracketFrom, ColorMode mode) {
  Head saved = st;
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (i == bracketFrom) {
      out += "\x1b" "7";
      saved = st;
    }
    SendSegment(out, st, next, order[i], mode);
  }
  if (bracketFrom >= order.size()) return;
  out += "\x1b" "8";
  st.sgr = saved.sgr;
  st.row = saved.row;
  st.col = saved.col;
}

// Sets the cursor's shape and visibility and puts it at its position.
void PlaceCursor(std::string& out, Head& st, const TermFrame& next) {
  bool visible = next.cursorShape != CursorHidden;
  if (visible) {
    // DECSCUSR: 0 the terminal's own shape, 4 steady underline (half block), 2 steady block.
    static constexpr int decscusr[3] = {0, 4, 2};
    if (st.shape != next.cursorShape) {
      out += "\x1b[";
      AppendNumber(out, decscusr[next.cursorShape]);
      out += " q";
      st.shape = next.cursorShape;
    }
    if (st.row != next.cursorY || st.col != next.cursorX) out += CursorMove(st.row, st.col, next.cursorY, next.cursorX);
    st.row = next.cursorY;
    st.col = next.cursorX;
  }
  if (visible != st.visible) out += visible ? "\x1b[?25h" : "\x1b[?25l";
  st.visible = visible;
}

}  // namespace

TermFrame ComposeFrame(const VideoMemory& video) {
  TermFrame f(video.Cols(), video.Rows());
  std::copy_n(video.Row(1), f.cells.size(), f.cells.begin());
  if (video.pointer.visible && video.Contains(video.pointer.x, video.pointer.y)) {
    Cell& under = f.At(video.pointer.x, video.pointer.y);
    under = video.pointer.reversed ? ReversedCell(under) : ChromeCell(video.pointer.ch, video.pointer.attr);
  }
  f.cursorX = std::clamp(video.cursorX, 1, video.Cols());
  f.cursorY = std::clamp(video.cursorY, 1, video.Rows());
  f.cursorShape = video.cursorShape <= CursorHidden ? video.cursorShape : std::uint8_t{CursorUnderline};
  f.iceColors = video.iceColors;
  f.palette = video.palette;
  return f;
}

std::string RenderFrame(TermState& shown, const TermFrame& next, ColorMode mode, bool fullRepaint) {
  std::string out;
  if (!shown.known) shown.visible = next.cursorShape == CursorHidden;  // so that DECTCEM is sent
  Head head{shown.sgr, shown.shape, shown.visible, shown.row, shown.col};
  const bool resized = shown.frame.cols != next.cols || shown.frame.rows != next.rows;
  if (fullRepaint || !shown.known || resized || shown.frame.iceColors != next.iceColors ||
      shown.frame.palette != next.palette) {
    RepaintAll(out, head, next, mode);
    PlaceCursor(out, head, next);
  } else {
    // The shortest of the orders, the cursor's last move included, and where the terminal's saved
    // cursor is free, of each order with its last stretches between DECSC and DECRC.
    const Head start = head;
    bool first = true;
    for (const std::vector<Segment>& order : SegmentOrders(ChangedSegments(shown, next), next, mode)) {
      // bracketFrom past the last stretch: none bracketed.
      const bool bracket = shown.savedCursorFree && order.size() <= BracketedSegmentsLimit;
      for (std::size_t bracketFrom = bracket ? 0 : order.size(); bracketFrom <= order.size(); ++bracketFrom) {
        std::string bytes;
        Head h = start;
        SendSegments(bytes, h, next, order, bracketFrom, mode);
        PlaceCursor(bytes, h, next);
        if (first || bytes.size() < out.size()) {
          first = false;
          out = std::move(bytes);
          head = h;
        }
      }
    }
  }
  shown.sgr = head.sgr;
  shown.shape = head.shape;
  shown.visible = head.visible;
  shown.row = head.row;
  shown.col = head.col;
  shown.frame = next;
  shown.known = true;
  return out;
}

std::string RenderSizeNotice(int cols, int rows) {
  std::ostringstream text;
  text << "Velmor needs a terminal of at least 80 columns and 25 rows. This one has " << cols << " columns and "
       << rows << " rows: please make it larger.";
  std::istringstream words(text.str());
  std::vector<std::string> lines(1);
  int width = std::max(cols, 1);
  for (std::string w; words >> w;) {
    std::string& line = lines.back();
    if (!line.empty() && static_cast<int>(line.size() + 1 + w.size()) > width) lines.emplace_back();
    if (!lines.back().empty()) lines.back() += ' ';
    lines.back() += w.substr(0, static_cast<std::size_t>(width));
  }
  std::string out = "\x1b[0m\x1b[H\x1b[2J\x1b[?25l";
  for (std::size_t i = 0; i < lines.size() && static_cast<int>(i) < rows; ++i) {
    if (i > 0) out += "\r\n";
    out += lines[i];
  }
  return out;
}
