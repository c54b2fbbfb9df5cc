#include "platform/terminal/term_input.h"

#include <algorithm>
#include <array>

#include "platform/base/cp437.h"
#include "platform/pc/video.h"

namespace {

constexpr std::uint8_t Esc = 0x1B;

enum class Match { Accepted, Rejected, Partial };

// The bytes not yet decoded, read one at a time with pushback.
class ByteSource {
 public:
  ByteSource(const std::deque<std::uint8_t>& bytes, bool final) : bytes_(bytes), final_(final) {}
  // Reads the next byte; false when there is none yet.
  bool Get(std::uint8_t& c) {
    if (pos_ >= bytes_.size()) return false;
    c = bytes_[pos_++];
    return true;
  }
  void Unget() { --pos_; }
  std::size_t Position() const { return pos_; }
  void Rewind(std::size_t pos) { pos_ = pos; }
  // True when no further byte will come for the sequence being read (the timeout passed).
  bool Final() const { return final_; }

 private:
  const std::deque<std::uint8_t>& bytes_;
  bool final_;
  std::size_t pos_ = 0;
};

// What a recogniser answers when the bytes run out: wait for more, or, once the timeout has
// passed, whenFinal.
Match OutOfBytes(const ByteSource& in, Match whenFinal) { return in.Final() ? whenFinal : Match::Partial; }

// Keys that have a name rather than a character.
enum class Named : std::uint8_t {
  None, Up, Down, Left, Right, Home, End, PgUp, PgDn, Ins, Del, Center,
  Tab, Enter, KeypadEnter, Backspace, Escape,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};

// Function key n (1-12).
constexpr Named FunctionKey(int n) { return static_cast<Named>(static_cast<int>(Named::F1) + n - 1); }

// Modifier bits of a key stroke.
enum : unsigned { ModShift = 1, ModAlt = 2, ModCtrl = 4 };

// A key as the terminal names it, before it becomes a key word.
struct Stroke {
  Named key = Named::None;
  char32_t ch = 0;  // when key is None: the character
  unsigned mods = 0;
};

// The key words of a named key: plain, with Shift, with Ctrl, with Alt (0: no such key).
struct KeyRow {
  KeyWord plain, shift, ctrl, alt;
};

// The table of named keys, built once at compile time.
constexpr std::array<KeyRow, static_cast<int>(Named::Count)> MakeKeyRows() {
  std::array<KeyRow, static_cast<int>(Named::Count)> rows{};
  auto set = [&rows](Named k, KeyRow r) { rows[static_cast<int>(k)] = r; };
  set(Named::Up, {Key::Up, Key::Up, Key::CtrlUp, Key::AltUp});
  set(Named::Down, {Key::Down, Key::Down, Key::CtrlDown, Key::AltDown});
  set(Named::Left, {Key::Left, Key::Left, Key::CtrlLeft, Key::AltLeft});
  set(Named::Right, {Key::Right, Key::Right, Key::CtrlRight, Key::AltRight});
  set(Named::Home, {Key::Home, Key::Home, Key::CtrlHome, Key::AltHome});
  set(Named::End, {Key::End, Key::End, Key::CtrlEnd, Key::AltEnd});
  set(Named::PgUp, {Key::PgUp, Key::PgUp, Key::CtrlPgUp, Key::AltPgUp});
  set(Named::PgDn, {Key::PgDn, Key::PgDn, Key::CtrlPgDn, Key::AltPgDn});
  set(Named::Ins, {Key::Ins, Key::Ins, Key::CtrlIns, Key::AltIns});
  set(Named::Del, {Key::Del, Key::Del, Key::CtrlDel, Key::AltDel});
  set(Named::Center, {Key::Center, Key::Center, Key::CtrlCenter, 0});
  set(Named::Tab, {Key::Tab, Key::ShiftTab, Key::CtrlTab, Key::AltTab});
  set(Named::Enter, {Key::Enter, Key::Enter, Key::CtrlEnter, Key::AltEnter});
  set(Named::KeypadEnter, {Key::KeypadEnter, Key::KeypadEnter, Key::CtrlEnter, Key::AltEnter});
  set(Named::Backspace, {Key::Backspace, Key::Backspace, Key::CtrlBackspace, Key::AltBackspace});
  set(Named::Escape, {Key::Esc, Key::Esc, Key::Esc, Key::AltEsc});
  for (int n = 1; n <= 12; ++n) set(FunctionKey(n), {Key::F(n), Key::ShiftF(n), Key::CtrlF(n), Key::AltF(n)});
  return rows;
}
constexpr auto KeyRows = MakeKeyRows();

// The key word of a character typed with modifiers (kitty, modifyOtherKeys, ESC prefix); 0 when
// the PC keyboard has no such key.
KeyWord CharWord(char32_t ch, unsigned mods) {
  bool ascii = ch >= 0x20 && ch < 0x7F;
  bool letter = ascii && ((ch | 0x20) >= 'a' && (ch | 0x20) <= 'z');
  if (mods & ModAlt) {
    if (letter) return Key::Alt(static_cast<char>(ch));
    if (ch >= 1 && ch <= 26) return Key::Alt(static_cast<char>('a' + ch - 1));  // Ctrl-Alt-letter
    if (ch >= '0' && ch <= '9') return Key::AltDigit(static_cast<int>(ch - '0'));
    if (ch == '-' || ch == '_') return Key::AltMinus;
    if (ch == '=' || ch == '+') return Key::AltEquals;
    if (ch == ' ') return Key::Space;
    return ascii ? MakeKey(Key::AsciiScan(static_cast<std::uint8_t>(ch)), 0) : 0;
  }
  if (mods & ModCtrl) {
    if (letter) return Key::Ctrl(static_cast<char>(ch));
    switch (ch) {
      case '@': case '2': return Key::CtrlAt;
      case ' ': return Key::Space;
      case '[': return Key::Esc;
      case '\\': return Key::CtrlBackslash;
      case ']': return Key::CtrlRightBracket;
      case '^': case '6': return Key::CtrlCaret;
      case '_': case '-': return Key::CtrlUnderscore;
      default: return 0;
    }
  }
  if (ascii) {
    std::uint8_t c = static_cast<std::uint8_t>(ch);
    if ((mods & ModShift) && c >= 'a' && c <= 'z') c = static_cast<std::uint8_t>(c - 0x20);
    return Key::Typed(c);
  }
  if (ch < 0x80) return 0;
  // A typographic character that stands for an ASCII one is that key, as typed.
  const int code = NearestCp437(ch);
  if (code >= 0x20 && code < 0x7F) return Key::Typed(static_cast<std::uint8_t>(code));
  return code < 0 ? 0 : MakeKey(0, static_cast<std::uint8_t>(code));
}

// The key word of a stroke; 0 when the PC keyboard has no such key.
KeyWord WordOf(const Stroke& s) {
  if (s.key == Named::None) return CharWord(s.ch, s.mods);
  const KeyRow& row = KeyRows[static_cast<int>(s.key)];
  if (s.mods & ModAlt) return row.alt;
  if (s.mods & ModCtrl) return row.ctrl;
  if (s.mods & ModShift) return row.shift;
  return row.plain;
}

// The key word of a control byte (0-31, 127) typed on its own.
KeyWord ControlWord(std::uint8_t b) {
  switch (b) {
    case 0x08: case 0x7F: return Key::Backspace;
    case 0x09: return Key::Tab;
    case 0x0D: return Key::Enter;
    case 0x00: return CharWord('@', ModCtrl);
    default: return CharWord(b <= 26 ? 'a' + b - 1 : b + 0x40, ModCtrl);
  }
}

// What a recogniser found.
struct Decoded {
  enum What : std::uint8_t { Nothing, Key, Event, Flags, PasteBegin, PasteEnd, PixelModeReply, CellSizeReply, PositionReply };
  What what = Nothing;
  Stroke stroke;
  ConsoleEvent event;
  int flags = 0;   // for Flags the flags; for PixelModeReply the mode's state; for CellSizeReply the height; for PositionReply the row
  int width = 0;   // for CellSizeReply; for PositionReply the column
};

// Shorthands for what a recogniser found: a named key, a character, an event, a key word.
Decoded KeyOf(Named key, unsigned mods = 0) { return {Decoded::Key, {key, 0, mods}, {}, 0}; }
Decoded CharOf(char32_t ch, unsigned mods = 0) { return {Decoded::Key, {Named::None, ch, mods}, {}, 0}; }
Decoded EventOf(ConsoleEvent e) { return {Decoded::Event, {}, e, 0}; }
Decoded WordEvent(KeyWord k) {
  if (k == 0) return {};
  return EventOf(ConsoleEvent{ConsoleEvent::KeyPress, k, 0, 0});
}

// The modifiers of an xterm modifier parameter (1 + bits: Shift 1, Alt 2, Ctrl 4; kitty's Meta 32
// counts as Alt; Super, Hyper, Caps Lock and Num Lock are ignored).
unsigned ModifiersOf(int param) {
  if (param <= 1) return 0;
  unsigned bits = static_cast<unsigned>(param - 1);
  unsigned mods = bits & (ModShift | ModAlt | ModCtrl);
  if (bits & 32) mods |= ModAlt;
  return mods;
}

// A control sequence as read: ESC [ marker params intermediate final.
struct Csi {
  static constexpr int MaxParams = 8, MaxSub = 4;
  std::uint8_t marker = 0;  // < = > ? or 0
  int params[MaxParams][MaxSub] = {};
  int count = 0;  // parameters present (0 when the sequence has none)
  std::uint8_t intermediate = 0;
  std::uint8_t final = 0;
  // Parameter i (sub-parameter j), or the default when absent or 0.
  int Arg(int i, int def, int j = 0) const {
    return i < count && params[i][j] != 0 ? params[i][j] : def;
  }
};

// --- Recognisers. Each reads from the source; on Accepted the bytes it read are used up. ---

// Reads the rest of a CSI after "ESC [" into seq. Rejected only when nothing follows "ESC [" and
// the timeout has passed; a broken sequence is Accepted with seq.final 0 (dropped).
Match ReadCsi(ByteSource& in, Csi& seq) {
  std::uint8_t c;
  int sub = 0;
  bool any = false;
  for (;;) {
    if (!in.Get(c)) return OutOfBytes(in, any ? Match::Accepted : Match::Rejected);
    if (c >= 0x3C && c <= 0x3F && !any) {
      seq.marker = c;
    } else if (c >= '0' && c <= '9') {
      if (seq.count == 0) seq.count = 1;
      if (seq.count <= Csi::MaxParams) {
        int& p = seq.params[seq.count - 1][sub];
        p = std::min(p * 10 + (c - '0'), 1000000);
      }
    } else if (c == ';') {
      if (seq.count == 0) seq.count = 1;
      ++seq.count;
      sub = 0;
    } else if (c == ':') {
      if (seq.count == 0) seq.count = 1;
      sub = std::min(sub + 1, Csi::MaxSub - 1);
    } else if (c == '$' && seq.marker == 0 && seq.count > 0) {
      seq.final = c;  // rxvt's Shift suffix
      break;
    } else if (c >= 0x20 && c <= 0x2F) {
      seq.intermediate = c;
    } else if (c >= 0x40 && c <= 0x7E) {
      seq.final = c;
      break;
    } else {
      in.Unget();  // a byte that cannot be in a sequence: drop what came before it
      return Match::Accepted;
    }
    any = true;
  }
  seq.count = std::min(seq.count, Csi::MaxParams);
  return Match::Accepted;
}

// The key of a CSI or SS3 final letter with no number (cursor keys, F1-F4, keypad).
Decoded LetterKey(std::uint8_t final, unsigned mods, bool ss3) {
  switch (final) {
    case 'A': return KeyOf(Named::Up, mods);
    case 'B': return KeyOf(Named::Down, mods);
    case 'C': return KeyOf(Named::Right, mods);
    case 'D': return KeyOf(Named::Left, mods);
    case 'E': case 'G': return KeyOf(Named::Center, mods);
    case 'F': return KeyOf(Named::End, mods);
    case 'H': return KeyOf(Named::Home, mods);
    case 'P': return KeyOf(Named::F1, mods);
    case 'Q': return KeyOf(Named::F2, mods);
    case 'R': return KeyOf(Named::F3, mods);
    case 'S': return KeyOf(Named::F4, mods);
    case 'Z': return KeyOf(Named::Tab, mods | ModShift);  // CSI Z: back tab
    // rxvt: CSI a-d are Shift-arrows, SS3 a-d Ctrl-arrows.
    case 'a': return KeyOf(Named::Up, ss3 ? ModCtrl : ModShift);
    case 'b': return KeyOf(Named::Down, ss3 ? ModCtrl : ModShift);
    case 'c': return KeyOf(Named::Right, ss3 ? ModCtrl : ModShift);
    case 'd': return KeyOf(Named::Left, ss3 ? ModCtrl : ModShift);
    default: break;
  }
  if (!ss3) return {};
  // The application keypad.
  if (final == 'M') return KeyOf(Named::KeypadEnter, mods);
  if (final == 'X') return CharOf('=');
  if (final >= 'j' && final <= 'y') return CharOf("*+,-./0123456789"[final - 'j']);
  return {};
}

// The key of a numbered CSI key (CSI n ~ and rxvt's CSI n $ / ^ / @).
Decoded NumberedKey(int number, unsigned mods) {
  struct Numbered {
    int number;
    Named key;
    unsigned mods;
  };
  static constexpr Numbered table[] = {
      {1, Named::Home, 0},          {2, Named::Ins, 0},           {3, Named::Del, 0},
      {4, Named::End, 0},           {5, Named::PgUp, 0},          {6, Named::PgDn, 0},
      {7, Named::Home, 0},          {8, Named::End, 0},           {11, Named::F1, 0},
      {12, Named::F2, 0},           {13, Named::F3, 0},           {14, Named::F4, 0},
      {15, Named::F5, 0},           {17, Named::F6, 0},           {18, Named::F7, 0},
      {19, Named::F8, 0},           {20, Named::F9, 0},           {21, Named::F10, 0},
      {23, Named::F11, 0},          {24, Named::F12, 0},          {25, Named::F3, ModShift},
      {26, Named::F4, ModShift},    {28, Named::F5, ModShift},    {29, Named::F6, ModShift},
      {31, Named::F7, ModShift},    {32, Named::F8, ModShift},    {33, Named::F9, ModShift},
      {34, Named::F10, ModShift},
  };
  for (const Numbered& n : table)
    if (n.number == number) return KeyOf(n.key, n.mods | mods);
  return {};
}

// The key of a kitty keyboard report (CSI code[:shifted] ; mods[:event] u) or of an xterm
// modifyOtherKeys report (CSI 27 ; mods ; code ~).
Decoded CodedKey(int code, int shifted, unsigned mods, int event) {
  if (event == 3) return {};  // key release
  if ((mods & ModShift) && shifted > 0) {
    code = shifted;
    mods &= ~ModShift;
  }
  switch (code) {
    case 27: return KeyOf(Named::Escape, mods);
    case 13: return KeyOf(Named::Enter, mods);
    case 9: return KeyOf(Named::Tab, mods);
    case 8: case 127: return KeyOf(Named::Backspace, mods);
    default: break;
  }
  // The keypad keys kitty reports in the private use area.
  static constexpr Named keypadNamed[] = {Named::Left, Named::Right, Named::Up,  Named::Down,
                                          Named::PgUp, Named::PgDn,  Named::Home, Named::End,
                                          Named::Ins,  Named::Del,   Named::Center};
  if (code >= 57399 && code <= 57408) return CharOf('0' + (code - 57399));
  if (code == 57414) return KeyOf(Named::KeypadEnter, mods);
  if (code >= 57409 && code <= 57416) return CharOf("./*-+\r=,"[code - 57409], mods);
  if (code >= 57417 && code <= 57427) return KeyOf(keypadNamed[code - 57417], mods);
  if (code < 0x20 || (code >= 0xE000 && code <= 0xF8FF) || code > 0x10FFFF) return {};
  return CharOf(static_cast<char32_t>(code), mods);
}

// A mouse event of a kind at a cell, with the buttons held and Shift.
ConsoleEvent MouseEvent(ConsoleEvent::Kind kind, KeyWord key, int x, int y, const TermDecoderState& state, int b) {
  ConsoleEvent e{kind, key, x, y};
  e.buttons = static_cast<std::uint8_t>(state.mouseButtons);
  e.shift = (b & 4) != 0;
  return e;
}

// A mouse report: button bits b at 1-based cell (x, y), pressed (or moved) or released.
Decoded MouseReport(TermDecoderState& state, int b, int x, int y, bool release) {
  bool onScreen = OnScreen(x, y);
  if ((b & (64 | 128)) == 64 && (b & 2) == 0) {  // the wheel: button 4 up, button 5 down; Shift (4) sideways
    if (release || !onScreen) return {};
    const bool down = (b & 1) != 0;
    const KeyWord k = (b & 4) ? (down ? Key::WheelRight : Key::WheelLeft) : (down ? Key::WheelDown : Key::WheelUp);
    return EventOf(MouseEvent(ConsoleEvent::MouseButton, k, x, y, state, b));
  }
  if (b & (64 | 128)) return {};  // extra buttons
  if (b & 32) {
    if (release) return {};
    // A drag names the button held; a terminal that lost a release is put right by it.
    if ((b & 3) == 3) state.mouseButtons = 0;
    else if ((b & 3) == 0) state.mouseButtons |= LeftButton;
    else if ((b & 3) == 2) state.mouseButtons |= RightButton;
    x = std::clamp(x, 1, Video.Cols());
    y = std::clamp(y, 1, Video.Rows());
    return EventOf(MouseEvent(ConsoleEvent::MouseMove, 0, x, y, state, b));
  }
  unsigned button = (b & 3) == 0 ? LeftButton : (b & 3) == 2 ? RightButton : 0u;
  if ((b & 3) == 3) {  // X10 release: every button is up
    const unsigned held = state.mouseButtons;
    state.mouseButtons = 0;
    if (held == 0) return {};
    return EventOf(MouseEvent(ConsoleEvent::MouseRelease, (held & LeftButton) ? Key::MouseLeft : Key::MouseRight,
                              std::clamp(x, 1, Video.Cols()), std::clamp(y, 1, Video.Rows()), state, b));
  }
  if (button == 0) return {};  // middle button
  if (release) {
    if ((state.mouseButtons & button) == 0) return {};
    state.mouseButtons &= ~button;
    return EventOf(MouseEvent(ConsoleEvent::MouseRelease, button == LeftButton ? Key::MouseLeft : Key::MouseRight,
                              std::clamp(x, 1, Video.Cols()), std::clamp(y, 1, Video.Rows()), state, b));
  }
  if (!onScreen) return {};
  state.mouseButtons |= button;
  KeyWord k = state.mouseButtons == 3 ? Key::MouseBoth : button == 1 ? Key::MouseLeft : Key::MouseRight;
  return EventOf(MouseEvent(ConsoleEvent::MouseButton, k, x, y, state, b));
}

// An SGR mouse report; in pixels (mode 1016) once the cell's size is known, the cell and the
// pixel within it.
Decoded SgrMouseReport(TermDecoderState& state, int b, int x, int y, bool release) {
  if (state.cellHeight <= 0 || state.cellWidth <= 0) return MouseReport(state, b, x, y, release);
  const int px = std::max(x - 1, 0), py = std::max(y - 1, 0);
  Decoded d = MouseReport(state, b, px / state.cellWidth + 1, py / state.cellHeight + 1, release);
  if (d.what == Decoded::Event) {
    d.event.pixelX = px % state.cellWidth;
    d.event.pixelY = py % state.cellHeight;
    // A drag past the screen's edge is clamped to its last cell: its pixel is that cell's edge.
    if (px / state.cellWidth + 1 > Video.Cols()) d.event.pixelX = state.cellWidth - 1;
    if (py / state.cellHeight + 1 > Video.Rows()) d.event.pixelY = state.cellHeight - 1;
    d.event.cellWidth = state.cellWidth;
    d.event.cellHeight = state.cellHeight;
  }
  return d;
}

// What a complete CSI means.
Decoded InterpretCsi(const Csi& seq, TermDecoderState& state) {
  if (seq.final == 0) return {};
  if (seq.marker == '<' && (seq.final == 'M' || seq.final == 'm') && seq.count == 3)
    return SgrMouseReport(state, seq.params[0][0], seq.params[1][0], seq.params[2][0], seq.final == 'm');
  if (seq.marker == '?' && seq.final == 'u') return {Decoded::Flags, {}, {}, seq.Arg(0, 0)};
  // The answer to the query of mode 1016 (DECRPM): 0 or 4 when the terminal has no such mode.
  if (seq.marker == '?' && seq.final == 'y' && seq.intermediate == '$' && seq.Arg(0, 0) == 1016)
    return {Decoded::PixelModeReply, {}, {}, seq.count >= 2 ? seq.params[1][0] : 0};
  // The answer to the query of the cell's size in pixels: CSI 6 ; height ; width t.
  if (seq.marker == 0 && seq.final == 't' && seq.count == 3 && seq.Arg(0, 0) == 6)
    return {Decoded::CellSizeReply, {}, {}, seq.params[1][0], seq.params[2][0]};
  // The answer to the cursor-position query, while one is awaited: CSI row ; col R.
  if (state.cursorReports > 0 && seq.marker == 0 && seq.intermediate == 0 && seq.final == 'R' && seq.count == 2) {
    --state.cursorReports;
    return {Decoded::PositionReply, {}, {}, seq.params[0][0], seq.params[1][0]};
  }
  if (seq.marker != 0 || seq.intermediate != 0) return {};
  switch (seq.final) {
    case '~': {
      int number = seq.Arg(0, 0);
      if (number == 200) return {Decoded::PasteBegin, {}, {}, 0};
      if (number == 201) return {Decoded::PasteEnd, {}, {}, 0};
      if (number == 27 && seq.count >= 3)
        return CodedKey(seq.Arg(2, 0), 0, ModifiersOf(seq.Arg(1, 1)), 1);
      return NumberedKey(number, ModifiersOf(seq.Arg(1, 1)));
    }
    case '$': return NumberedKey(seq.Arg(0, 0), ModShift);
    case '^': return NumberedKey(seq.Arg(0, 0), ModCtrl);
    case '@': return NumberedKey(seq.Arg(0, 0), ModCtrl | ModShift);
    case 'u':
      return CodedKey(seq.Arg(0, 0), seq.Arg(0, 0, 1), ModifiersOf(seq.Arg(1, 1)), seq.Arg(1, 1, 1));
    default:
      // CSI A, CSI 1;5A ...: a number, if any, is 1 and the modifier follows it.
      if (seq.count <= 2 && seq.Arg(0, 1) == 1) return LetterKey(seq.final, ModifiersOf(seq.Arg(1, 1)), false);
      return {};
  }
}

// Reads the extra bytes of the two CSI forms that end outside the usual grammar:
// the Linux console's F1-F5 (ESC [ [ A-E) and the X10 mouse report (ESC [ M b x y).
Match ReadCsiTail(ByteSource& in, const Csi& seq, TermDecoderState& state, Decoded& out) {
  bool plain = seq.marker == 0 && seq.count == 0 && seq.intermediate == 0;
  std::uint8_t c[3];
  if (plain && seq.final == '[') {
    if (!in.Get(c[0])) return OutOfBytes(in, Match::Accepted);
    if (c[0] >= 'A' && c[0] <= 'E') out = KeyOf(FunctionKey(c[0] - 'A' + 1));
    else in.Unget();
    return Match::Accepted;
  }
  if (plain && seq.final == 'M') {
    for (int i = 0; i < 3; ++i) {
      if (!in.Get(c[i])) return OutOfBytes(in, Match::Accepted);
      if (c[i] < 0x20) {
        in.Unget();
        return Match::Accepted;
      }
    }
    int b = c[0] - 32;
    out = MouseReport(state, b, c[1] - 32, c[2] - 32, false);
    return Match::Accepted;
  }
  out = InterpretCsi(seq, state);
  return Match::Accepted;
}

// Reads the rest of an SS3 sequence after "ESC O": optional digits (a modifier), a final letter.
Match ReadSs3(ByteSource& in, Decoded& out) {
  std::uint8_t c;
  int param = 0;
  bool any = false;
  for (;;) {
    if (!in.Get(c)) return OutOfBytes(in, any ? Match::Accepted : Match::Rejected);
    any = true;
    if (c >= '0' && c <= '9') {
      param = std::min(param * 10 + (c - '0'), 1000);
    } else if (c == ';') {
      param = 0;
    } else if (c >= 0x40 && c <= 0x7E) {
      out = LetterKey(c, ModifiersOf(param), true);
      return Match::Accepted;
    } else {
      in.Unget();
      return Match::Accepted;
    }
  }
}

// Reads a CSI (introducer '[') or SS3 (introducer 'O') sequence after its introducer.
Match ReadSequence(ByteSource& in, std::uint8_t introducer, TermDecoderState& state, Decoded& out) {
  if (introducer == 'O') return ReadSs3(in, out);
  Csi seq;
  Match m = ReadCsi(in, seq);
  if (m != Match::Accepted) return m;
  return ReadCsiTail(in, seq, state, out);
}

Match RecogniseUtf8(ByteSource& in, Decoded& out);

// ESC and what follows it: a CSI or SS3 sequence, Alt with a key, or the Esc key itself.
Match RecogniseEscape(ByteSource& in, TermDecoderState& state, Decoded& out) {
  std::uint8_t c;
  if (!in.Get(c) || c != Esc) return Match::Rejected;
  std::size_t afterEsc = in.Position();
  if (!in.Get(c)) {
    if (!in.Final()) return Match::Partial;
    out = KeyOf(Named::Escape);
    return Match::Accepted;
  }
  if (c == '[' || c == 'O') {
    Match m = ReadSequence(in, c, state, out);
    if (m != Match::Rejected) return m;
    out = CharOf(c, ModAlt);  // ESC [ or ESC O alone: Alt-[ or Alt-O
    return Match::Accepted;
  }
  if (c == Esc) {
    // ESC ESC [ ...: Alt with a cursor or function key (rxvt); else the first ESC is Esc.
    std::uint8_t introducer;
    if (!in.Get(introducer)) {
      if (!in.Final()) return Match::Partial;
    } else if (introducer == '[' || introducer == 'O') {
      Decoded inner;
      Match m = ReadSequence(in, introducer, state, inner);
      if (m == Match::Partial) return m;
      if (m == Match::Accepted && inner.what == Decoded::Key) {
        out = inner;
        out.stroke.mods |= ModAlt;
        return Match::Accepted;
      }
    }
    in.Rewind(afterEsc);
    out = KeyOf(Named::Escape);
    return Match::Accepted;
  }
  if (c >= 0x80) {  // Alt with a non-ASCII character: no such PC key, dropped with its character
    in.Unget();
    Decoded ignored;
    return RecogniseUtf8(in, ignored);
  }
  switch (c) {
    case 0x7F: case 0x08: out = KeyOf(Named::Backspace, ModAlt); break;
    case 0x0D: out = KeyOf(Named::Enter, ModAlt); break;
    case 0x09: out = KeyOf(Named::Tab, ModAlt); break;
    default: out = CharOf(c, ModAlt); break;
  }
  return Match::Accepted;
}

// One UTF-8 encoded character (lead byte 0x80 and above). Invalid bytes are dropped.
Match RecogniseUtf8(ByteSource& in, Decoded& out) {
  std::uint8_t c;
  if (!in.Get(c) || c < 0x80) return Match::Rejected;
  int length = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
  if (length == 0) return Match::Accepted;  // a stray continuation byte or an impossible lead byte
  char32_t u = c & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    std::uint8_t b;
    if (!in.Get(b)) return OutOfBytes(in, Match::Accepted);
    // The second byte's range also rules out overlong forms, surrogates and values past U+10FFFF.
    std::uint8_t low = 0x80, high = 0xBF;
    if (i == 1 && c == 0xE0) low = 0xA0;
    if (i == 1 && c == 0xED) high = 0x9F;
    if (i == 1 && c == 0xF0) low = 0x90;
    if (i == 1 && c == 0xF4) high = 0x8F;
    if (b < low || b > high) {
      in.Unget();
      return Match::Accepted;
    }
    u = u << 6 | (b & 0x3F);
  }
  out = CharOf(u);
  return Match::Accepted;
}

// One ASCII byte other than ESC: a printable character or a control key.
Match RecogniseByte(ByteSource& in, Decoded& out) {
  std::uint8_t c;
  if (!in.Get(c) || c >= 0x80 || c == Esc) return Match::Rejected;
  out = (c >= 0x20 && c < 0x7F) ? CharOf(c) : WordEvent(ControlWord(c));
  return Match::Accepted;
}

// A byte inside a bracketed paste: text as typed characters, line ends as Enter, the end marker.
Match RecognisePaste(ByteSource& in, TermDecoderState& state, Decoded& out) {
  std::uint8_t c = 0;
  if (!in.Get(c)) return Match::Partial;
  bool afterCr = state.pasteAfterCr;
  state.pasteAfterCr = c == 0x0D;
  if (c == Esc) {
    in.Unget();
    Decoded seq;
    Match m = RecogniseEscape(in, state, seq);
    if (m == Match::Partial) state.pasteAfterCr = afterCr;
    if (seq.what == Decoded::PasteEnd) out = seq;  // other sequences inside a paste are dropped
    return m;
  }
  if (c == 0x0D || (c == 0x0A && !afterCr)) out = KeyOf(Named::Enter);
  else if (c == 0x09) out = KeyOf(Named::Tab);
  else if (c >= 0x20 && c < 0x7F) out = CharOf(c);
  else if (c >= 0x80) {
    in.Unget();
    return RecogniseUtf8(in, out);
  }
  return Match::Accepted;
}

// A character typed or pasted as itself (no named key, no Alt or Ctrl) that code page 437 has no
// form for: it is typed as '?', marked so the editor can say so.
bool IsUnshownCharacter(const Stroke& s) {
  return s.key == Named::None && s.ch >= 0x80 && !(s.mods & (ModAlt | ModCtrl)) && NearestCp437(s.ch) < 0;
}

// What a decoded piece means: the paste markers change the state, everything else is an input
// (a key word typed inside a paste is marked as pasted).
std::optional<TermInput> TakeDecoded(Decoded& d, TermDecoderState& state) {
  switch (d.what) {
    case Decoded::Nothing: break;
    case Decoded::PasteBegin:
      state.paste = true;
      state.pasteAfterCr = false;
      state.pasteBytes = 0;
      break;
    case Decoded::PasteEnd: state.paste = false; break;
    case Decoded::Flags: return TermInput{TermInput::KeyboardFlags, {}, d.flags};
    case Decoded::PixelModeReply: return TermInput{TermInput::PixelModeState, {}, d.flags};
    case Decoded::CellSizeReply: return TermInput{TermInput::CellPixels, {}, d.flags, d.width};
    case Decoded::PositionReply: return TermInput{TermInput::CursorPosition, {}, d.flags, d.width};
    case Decoded::Event:
      d.event.pasted = state.paste;
      return TermInput{TermInput::Event, d.event, 0};
    case Decoded::Key:
      if (KeyWord k = WordOf(d.stroke))
        return TermInput{TermInput::Event, {ConsoleEvent::KeyPress, k, 0, 0, state.paste}, 0};
      if (IsUnshownCharacter(d.stroke)) {
        ConsoleEvent e{ConsoleEvent::KeyPress, Key::Typed('?'), 0, 0, state.paste};
        e.unshown = true;
        return TermInput{TermInput::Event, e, 0};
      }
      break;
  }
  return std::nullopt;
}

}  // namespace

void TermDecoder::Feed(std::string_view bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  expired_ = false;
}

std::optional<TermInput> TermDecoder::Next() {
  while (!bytes_.empty()) {
    ByteSource in(bytes_, expired_);
    Decoded d;
    Match m;
    if (state_.paste) {
      m = RecognisePaste(in, state_, d);
    } else {
      m = RecogniseEscape(in, state_, d);
      if (m == Match::Rejected) {
        in.Rewind(0);
        m = RecogniseUtf8(in, d);
      }
      if (m == Match::Rejected) {
        in.Rewind(0);
        m = RecogniseByte(in, d);
      }
    }
    if (m == Match::Partial) return std::nullopt;
    const std::size_t used = std::max<std::size_t>(in.Position(), 1);
    bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(used));
    // A paste that has brought its bound ends after this piece, whatever the piece is.
    const bool pasteFull = state_.paste && (state_.pasteBytes += used) >= PasteMaxBytes;
    std::optional<TermInput> out = TakeDecoded(d, state_);
    if (pasteFull) state_.paste = false;
    if (out) return out;
  }
  expired_ = false;
  return std::nullopt;
}

int TermDecoder::SilenceDeadlineMs(std::uint64_t silentMs) const {
  // The time left until a limit, 0 once it has passed.
  auto left = [silentMs](unsigned limit) { return silentMs >= limit ? 0 : static_cast<int>(limit - silentMs); };
  int deadline = -1;
  if (Waiting()) deadline = left(EscTimeoutMs);
  if (state_.paste) deadline = deadline < 0 ? left(PasteSilenceMs) : std::min(deadline, left(PasteSilenceMs));
  return deadline;
}

void TermDecoder::Silence(std::uint64_t silentMs) {
  if (Waiting() && silentMs >= EscTimeoutMs) Expire();
  if (state_.paste && silentMs >= PasteSilenceMs) state_.paste = false;
}
