/*
 * Runs a program's output through libvterm and reads the result back as cells, text, cursor
 * position and modes. Write feeds the parser, which calls SetTermProp and Output along the way;
 * they store modes and reply bytes in the object registered as the user pointer. Reading is done
 * on demand: Text joins results of Cell, and Row and Contains build on Text. Callers count columns
 * and rows from 1, libvterm from 0 with the row first, so Cell, cursorX and cursorY convert.
 */
#include "e2e/virtual_terminal.h"

#include <vterm.h>

#include <algorithm>

namespace {

// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, std::uint32_t u) {
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xC0 | u >> 6);
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else if (u < 0x10000) {
    // U+2554 becomes E2 95 94: the top 4 bits go in the lead byte, then 6 bits in each following
    // byte.
    out += static_cast<char>(0xE0 | u >> 12);
    out += static_cast<char>(0x80 | (u >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | u >> 18);
    out += static_cast<char>(0x80 | (u >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (u >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
}

VirtualTerminal::Color ColorOf(const VTermColor& c, bool fg) {
  VirtualTerminal::Color out;
  // The default flag is separate from the kind of colour, so a default colour still fills index or
  // r, g, b below; look at isDefault first.
  out.isDefault = fg ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c);
  if (VTERM_COLOR_IS_INDEXED(&c)) {
    out.index = c.indexed.idx;
  } else {
    out.r = c.rgb.red;
    out.g = c.rgb.green;
    out.b = c.rgb.blue;
  }
  return out;
}

}  // namespace

// The emulator's callbacks, which record the terminal modes the program sets.
struct VirtualTerminalCallbacks {
  static int SetTermProp(VTermProp prop, VTermValue* val, void* user) {
    auto* self = static_cast<VirtualTerminal*>(user);
    switch (prop) {
      case VTERM_PROP_CURSORVISIBLE: self->cursorVisible_ = val->boolean; break;
      case VTERM_PROP_CURSORBLINK: self->cursorBlink_ = val->boolean; break;
      case VTERM_PROP_CURSORSHAPE: self->cursorShape_ = val->number; break;
      case VTERM_PROP_ALTSCREEN: self->altScreen_ = val->boolean; break;
      case VTERM_PROP_MOUSE: self->mouseMode_ = val->number; break;
      default: break;
    }
    return 1;
  }
  static void Output(const char* bytes, size_t len, void* user) {
    static_cast<VirtualTerminal*>(user)->replies_.append(bytes, len);
  }
};

VirtualTerminal::VirtualTerminal(int cols, int rows) : cols_(cols), rows_(rows) {
  vt_ = vterm_new(rows, cols);
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, &VirtualTerminalCallbacks::Output, this);
  screen_ = vterm_obtain_screen(vt_);
  // Static because libvterm keeps the pointer to this table and does not copy it.
  static const VTermScreenCallbacks callbacks = [] {
    VTermScreenCallbacks cb{};
    cb.settermprop = &VirtualTerminalCallbacks::SetTermProp;
    return cb;
  }();
  vterm_screen_set_callbacks(screen_, &callbacks, this);
  // Without this libvterm has no alternate buffer and refuses the switch, so altScreen_ would stay
  // false.
  vterm_screen_enable_altscreen(screen_, 1);
  // Comes after the callbacks are set, so the cursor modes that a reset announces reach the
  // members.
  vterm_screen_reset(screen_, 1);
}

// Frees the screen too, which belongs to vt_.
VirtualTerminal::~VirtualTerminal() { vterm_free(vt_); }

void VirtualTerminal::Write(std::string_view bytes) {
  if (!bytes.empty()) vterm_input_write(vt_, bytes.data(), bytes.size());
  vterm_screen_flush_damage(screen_);
}

void VirtualTerminal::Resize(int cols, int rows) {
  cols_ = cols;
  rows_ = rows;
  vterm_set_size(vt_, rows, cols);
  vterm_screen_flush_damage(screen_);
}

VirtualTerminal::CellView VirtualTerminal::Cell(int x, int y) const {
  // Zeroed because libvterm leaves it unfilled for a position outside the grid, which then reads
  // as empty text.
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{y - 1, x - 1}, &cell);
  CellView v;
  // A cell can hold a base character followed by combining marks; a zero ends the list unless it
  // is full.
  for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) AppendUtf8(v.text, cell.chars[i]);
  v.fg = ColorOf(cell.fg, true);
  v.bg = ColorOf(cell.bg, false);
  v.bold = cell.attrs.bold;
  v.underline = cell.attrs.underline != 0;
  v.reverse = cell.attrs.reverse;
  v.blink = cell.attrs.blink;
  return v;
}

std::string VirtualTerminal::Text(int x, int y, int len) const {
  std::string out;
  // Stops at the right edge: with 80 columns, 5 cells from x = 78 give 3.
  for (int i = 0; i < len && x + i <= cols_; ++i) {
    std::string t = Cell(x + i, y).text;
    out += t.empty() ? " " : t;
  }
  return out;
}

std::string VirtualTerminal::Row(int y) const {
  std::string row = Text(1, y, cols_);
  // In a blank row the search gives npos, and npos + 1 wraps to 0, so the whole string is erased.
  row.erase(row.find_last_not_of(' ') + 1);
  return row;
}

bool VirtualTerminal::Contains(std::string_view text) const {
  // Rows are searched one by one, so text that wraps onto the next row is not found.
  for (int y = 1; y <= rows_; ++y)
    if (Text(1, y, cols_).find(text) != std::string::npos) return true;
  return false;
}

int VirtualTerminal::cursorX() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.col + 1;
}

int VirtualTerminal::cursorY() const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.row + 1;
}

std::string VirtualTerminal::TakeReplies() {
  std::string r;
  r.swap(replies_);
  return r;
}
