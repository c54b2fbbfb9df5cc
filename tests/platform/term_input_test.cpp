/*
 * Checks how a TermDecoder turns the raw bytes of a terminal into key, mouse and paste events and
 * into the terminal's own answers. Bytes go in through Feed, results come out of Next until it has
 * none, and Expire or Silence stands for time passing, so no test waits on a real clock. A shared
 * table of byte strings and expected events is decoded in single reads, a byte at a time and
 * joined into one stream, and random bytes check that the cuts between reads do not matter. The
 * remaining tests drive a decoder step by step where timing, a query or a setting decides the
 * meaning. Mouse positions are judged against the size held in the global Video, so a test that
 * changes it has to put it back.
 */
#include "platform/terminal/term_input.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "platform/pc/video.h"

namespace {

// One decoded event, written so that a failure shows what was expected.
struct Ev {
  ConsoleEvent::Kind kind;
  // High byte the scan code, low byte the character: 0x1E61 is scan code 0x1E with 'a' (0x61).
  // Characters that came as UTF-8 have a zero high byte, such as 0x00DA for a box corner.
  KeyWord key;
  // Cells counted from 1 for the mouse; key presses are expected to carry 0,0.
  int x, y;
  bool unshown = false;  // a character code page 437 has no form for, typed as '?'
  // Compares unshown too, so a '?' really typed differs from the '?' that stands for a euro sign.
  friend bool operator==(const Ev&, const Ev&) = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Ev; otherwise a failure would print the raw bytes of the struct.
void PrintTo(const Ev& e, std::ostream* os) {
  char buf[64];
  // Indexed by e.kind, so the names must follow the order of the enum's values, and a new kind
  // needs an entry here or the lookup runs past the array.
  const char* kinds[] = {"Key", "Button", "Move", "Release"};
  std::snprintf(buf, sizeof buf, "%s(%04X @%d,%d%s)", kinds[e.kind], e.key, e.x, e.y, e.unshown ? " unshown" : "");
  *os << buf;
}

Ev K(KeyWord k) { return {ConsoleEvent::KeyPress, k, 0, 0}; }
// A character without a code page 437 form: a '?' marked as such.
Ev Unshown() { return {ConsoleEvent::KeyPress, Key::Typed('?'), 0, 0, true}; }
Ev Button(KeyWord k, int x, int y) { return {ConsoleEvent::MouseButton, k, x, y}; }
// A move names no button: its key word is expected to be 0, which is why the random test exempts
// moves from its check for a nonzero key.
Ev Move(int x, int y) { return {ConsoleEvent::MouseMove, 0, x, y}; }
Ev Release(KeyWord k, int x, int y) { return {ConsoleEvent::MouseRelease, k, x, y}; }

// Takes every event the decoder has ready.
void Drain(TermDecoder& d, std::vector<Ev>& out) {
  // Appends to out without clearing it, so several calls collect one running list. Answers from
  // the terminal are taken out and dropped here; the tests about them call Next themselves.
  // Buttons, shift, paste and pixel details are not copied into Ev and so are not compared.
  while (auto in = d.Next())
    if (in->kind == TermInput::Event)
      out.push_back({in->event.kind, in->event.key, in->event.x, in->event.y, in->event.unshown});
}

// Decodes bytes given in one read, then lets the timeout pass.
std::vector<Ev> Decode(const std::string& bytes) {
  // A new decoder for each call, so no held button, open paste or half sequence comes over from an
  // earlier case.
  TermDecoder d;
  std::vector<Ev> out;
  d.Feed(bytes);
  Drain(d, out);
  // Settles what the first Drain had to leave open. A lone ESC becomes the Esc key only now, and
  // "\x1b[" becomes Alt-[, while a cut "\x1b[1;5" is dropped without an event.
  d.Expire();
  Drain(d, out);
  return out;
}

// Decodes bytes arriving one per read (no timeout in between), then lets the timeout pass.
std::vector<Ev> DecodeSplit(const std::string& bytes) {
  TermDecoder d;
  std::vector<Ev> out;
  // Expire must not be called inside this loop: after the first byte of "\x1b[A" it would settle
  // the ESC as a key of its own, and the rest would be typed as '[' and 'A'. Draining after each
  // byte also shows that no event comes out too early and is then taken back.
  for (char c : bytes) {
    d.Feed(std::string(1, c));
    Drain(d, out);
  }
  d.Expire();
  Drain(d, out);
  return out;
}

// The bytes with escapes shown, for failure messages.
std::string Shown(const std::string& bytes) {
  std::string s;
  // Unsigned, so that 0xE2 compares as 226. As a negative char it would pass the test for control
  // bytes and print as FFFFFFE2, too long for buf.
  for (unsigned char c : bytes) {
    char buf[8];
    if (c == 0x1B) s += "ESC";
    else if (c < 0x20 || c >= 0x7F) std::snprintf(buf, sizeof buf, "\\x%02X", c), s += buf;
    else s += static_cast<char>(c);
  }
  return s;
}

struct Case {
  // More than a label: the one-stream test leaves out a case whose name contains "trunc", so a
  // case that needs the timeout to finish should carry that word.
  const char* what;
  // A std::string rather than a char pointer, since the Ctrl-2 case is a single NUL byte, which
  // would end a C string at once.
  std::string bytes;
  // Empty where the bytes must vanish whole, with none of them typed.
  std::vector<Ev> events;
};

// Built once, on the first call, and shared by three tests. Because one of them decodes the cases
// back to back, a case must leave nothing behind: a left press without its release would turn the
// following "release of a button not held" into a real event.
const std::vector<Case>& Cases() {
  // A modifier parameter is 1 plus a sum of bits: Shift 1, Alt 2, Ctrl 4, Caps Lock 64. So 5 is
  // Ctrl, 6 is Ctrl with Shift, 7 is Ctrl with Alt, and 65 is Caps Lock alone. SGR mouse codes add
  // up too: 0 left, 2 right, 4 Shift, 16 Ctrl, 32 motion, 64 wheel, so 84 is 64 + 16 + 4, the
  // wheel with Ctrl and Shift. Literals such as "\x1b" "1" are split because a hex escape would
  // otherwise take the digit in.
  static const std::vector<Case> cases = {
      // Printable characters carry their key's scan code.
      {"a", "a", {K(0x1E61)}},
      {"A", "A", {K(0x1E41)}},
      {"1", "1", {K(0x0231)}},
      {"Space", " ", {K(0x3920)}},
      {"tilde", "~", {K(0x297E)}},
      {"several letters", "xY", {K(0x2D78), K(0x1559)}},
      // Control keys.
      {"Enter (CR)", "\r", {K(Key::Enter)}},
      {"Ctrl-J (LF)", "\n", {K(0x240A)}},
      {"Tab", "\t", {K(Key::Tab)}},
      {"Esc alone", "\x1b", {K(Key::Esc)}},
      {"Backspace DEL", "\x7f", {K(Key::Backspace)}},
      {"Backspace ^H", "\x08", {K(Key::Backspace)}},
      {"Ctrl-A", "\x01", {K(0x1E01)}},
      {"Ctrl-C", "\x03", {K(0x2E03)}},
      {"Ctrl-Q", "\x11", {K(0x1011)}},
      {"Ctrl-S", "\x13", {K(0x1F13)}},
      {"Ctrl-V", "\x16", {K(0x2F16)}},
      {"Ctrl-Z", "\x1a", {K(0x2C1A)}},
      {"Ctrl-2 (NUL)", std::string(1, '\0'), {K(Key::CtrlAt)}},
      {"Ctrl-]", "\x1d", {K(0x1B1D)}},
      // Cursor and editing keys in their encodings.
      {"Up CSI", "\x1b[A", {K(Key::Up)}},
      {"Down CSI", "\x1b[B", {K(Key::Down)}},
      {"Right CSI", "\x1b[C", {K(Key::Right)}},
      {"Left CSI", "\x1b[D", {K(Key::Left)}},
      {"Up SS3", "\x1bOA", {K(Key::Up)}},
      {"Left SS3", "\x1bOD", {K(Key::Left)}},
      {"Home CSI H", "\x1b[H", {K(Key::Home)}},
      {"End CSI F", "\x1b[F", {K(Key::End)}},
      {"Home SS3 H", "\x1bOH", {K(Key::Home)}},
      {"End SS3 F", "\x1bOF", {K(Key::End)}},
      {"Home CSI 1~", "\x1b[1~", {K(Key::Home)}},
      {"Ins CSI 2~", "\x1b[2~", {K(Key::Ins)}},
      {"Del CSI 3~", "\x1b[3~", {K(Key::Del)}},
      {"End CSI 4~", "\x1b[4~", {K(Key::End)}},
      {"PgUp CSI 5~", "\x1b[5~", {K(Key::PgUp)}},
      {"PgDn CSI 6~", "\x1b[6~", {K(Key::PgDn)}},
      {"Home rxvt 7~", "\x1b[7~", {K(Key::Home)}},
      {"End rxvt 8~", "\x1b[8~", {K(Key::End)}},
      {"keypad 5", "\x1b[E", {K(Key::Center)}},
      // Modified cursor keys.
      {"Ctrl-Left", "\x1b[1;5D", {K(Key::CtrlLeft)}},
      {"Ctrl-Right", "\x1b[1;5C", {K(Key::CtrlRight)}},
      {"Ctrl-Up", "\x1b[1;5A", {K(Key::CtrlUp)}},
      {"Ctrl-Home", "\x1b[1;5H", {K(Key::CtrlHome)}},
      {"Ctrl-End", "\x1b[1;5F", {K(Key::CtrlEnd)}},
      {"Ctrl-PgUp", "\x1b[5;5~", {K(Key::CtrlPgUp)}},
      {"Ctrl-PgDn", "\x1b[6;5~", {K(Key::CtrlPgDn)}},
      {"Ctrl-Del", "\x1b[3;5~", {K(Key::CtrlDel)}},
      {"Alt-Up", "\x1b[1;3A", {K(Key::AltUp)}},
      {"Shift-Up", "\x1b[1;2A", {K(Key::Up)}},
      {"Ctrl-Shift-Left", "\x1b[1;6D", {K(Key::CtrlLeft)}},
      {"rxvt Shift-Up", "\x1b[a", {K(Key::Up)}},
      {"rxvt Ctrl-Left", "\x1bOd", {K(Key::CtrlLeft)}},
      {"rxvt Ctrl-Home", "\x1b[7^", {K(Key::CtrlHome)}},
      {"rxvt Shift-Ins", "\x1b[2$", {K(Key::Ins)}},
      {"Alt-Up ESC prefix", "\x1b\x1b[A", {K(Key::AltUp)}},
      {"Shift-Tab", "\x1b[Z", {K(Key::ShiftTab)}},
      // Function keys.
      {"F1 SS3", "\x1bOP", {K(Key::F(1))}},
      {"F2 SS3", "\x1bOQ", {K(Key::F(2))}},
      {"F3 SS3", "\x1bOR", {K(Key::F(3))}},
      {"F4 SS3", "\x1bOS", {K(Key::F(4))}},
      {"F1 CSI 11~", "\x1b[11~", {K(Key::F(1))}},
      {"F4 CSI 14~", "\x1b[14~", {K(Key::F(4))}},
      {"F5", "\x1b[15~", {K(Key::F(5))}},
      {"F6", "\x1b[17~", {K(Key::F(6))}},
      {"F7", "\x1b[18~", {K(Key::F(7))}},
      {"F8", "\x1b[19~", {K(Key::F(8))}},
      {"F9", "\x1b[20~", {K(Key::F(9))}},
      {"F10", "\x1b[21~", {K(Key::F(10))}},
      {"F11", "\x1b[23~", {K(Key::F(11))}},
      {"F12", "\x1b[24~", {K(Key::F(12))}},
      {"F1 Linux console", "\x1b[[A", {K(Key::F(1))}},
      {"F5 Linux console", "\x1b[[E", {K(Key::F(5))}},
      {"Shift-F1", "\x1b[1;2P", {K(Key::ShiftF(1))}},
      {"Ctrl-F1", "\x1b[1;5P", {K(Key::CtrlF(1))}},
      {"Alt-F1", "\x1b[1;3P", {K(Key::AltF(1))}},
      {"Ctrl-F2 SS3 with modifier", "\x1bO5Q", {K(Key::CtrlF(2))}},
      {"Shift-F3 SS3 1;2", "\x1bO1;2R", {K(Key::ShiftF(3))}},
      {"Ctrl-F5", "\x1b[15;5~", {K(Key::CtrlF(5))}},
      {"Ctrl-F6", "\x1b[17;5~", {K(Key::CtrlF(6))}},
      {"Alt-F7", "\x1b[18;3~", {K(Key::AltF(7))}},
      {"Shift-F10", "\x1b[21;2~", {K(Key::ShiftF(10))}},
      {"Alt-F10", "\x1b[21;3~", {K(Key::AltF(10))}},
      {"Ctrl-Alt-F1 counts as Alt", "\x1b[1;7P", {K(Key::AltF(1))}},
      {"Ctrl-F12", "\x1b[24;5~", {K(Key::CtrlF(12))}},
      {"rxvt Ctrl-F1", "\x1b[11^", {K(Key::CtrlF(1))}},
      {"rxvt Shift-F3", "\x1b[25~", {K(Key::ShiftF(3))}},
      {"rxvt Shift-F10", "\x1b[34~", {K(Key::ShiftF(10))}},
      {"rxvt Shift-F11", "\x1b[23$", {K(Key::ShiftF(11))}},
      {"rxvt Alt-F1", "\x1b\x1b[11~", {K(Key::AltF(1))}},
      // Alt with a character.
      {"Alt-x", "\x1bx", {K(Key::Alt('x'))}},
      {"Alt-X (shifted)", "\x1bX", {K(Key::Alt('x'))}},
      {"Alt-H", "\x1bh", {K(0x2300)}},
      {"Alt-1", "\x1b" "1", {K(Key::AltDigit(1))}},
      {"Alt-0", "\x1b" "0", {K(Key::AltDigit(0))}},
      {"Alt-Backspace", "\x1b\x7f", {K(Key::AltBackspace)}},
      {"Alt-Enter", "\x1b\r", {K(Key::AltEnter)}},
      {"Esc Esc", "\x1b\x1b", {K(Key::Esc), K(Key::Esc)}},
      // Ctrl-Backspace in the kitty and modifyOtherKeys forms.
      {"Ctrl-Backspace kitty", "\x1b[127;5u", {K(Key::CtrlBackspace)}},
      {"Ctrl-Backspace modifyOtherKeys", "\x1b[27;5;127~", {K(Key::CtrlBackspace)}},
      {"Ctrl-A modifyOtherKeys", "\x1b[27;5;97~", {K(0x1E01)}},
      // Keys a key map binds, in today's forms: Ctrl-letters keep their scan code, so they stay
      // apart from the characters a paste or UTF-8 brings.
      {"Ctrl-S modifyOtherKeys", "\x1b[27;5;115~", {K(Key::Ctrl('s'))}},
      {"Ctrl-S formatOtherKeys / kitty", "\x1b[115;5u", {K(Key::Ctrl('s'))}},
      {"Ctrl-S as its control byte", "\x13", {K(Key::Ctrl('s'))}},
      {"the glyph of Ctrl-S from UTF-8", "\xE2\x80\xBC", {K(0x0013)}},
      {"Alt-A CSI u", "\x1b[97;3u", {K(Key::Alt('a'))}},
      {"Alt-A modifyOtherKeys", "\x1b[27;3;97~", {K(Key::Alt('a'))}},
      {"Shift-Alt-A CSI u is Alt-A", "\x1b[97:65;4u", {K(Key::Alt('a'))}},
      {"Alt-F1 CSI u form of the legacy key", "\x1b[1;3P", {K(Key::AltF(1))}},
      // The kitty keyboard protocol.
      {"kitty Esc", "\x1b[27u", {K(Key::Esc)}},
      {"kitty Ctrl-a", "\x1b[97;5u", {K(0x1E01)}},
      {"kitty Ctrl-i is not Tab", "\x1b[105;5u", {K(0x1709)}},
      {"kitty Alt-x", "\x1b[120;3u", {K(Key::Alt('x'))}},
      {"kitty Alt-5", "\x1b[53;3u", {K(Key::AltDigit(5))}},
      {"kitty Ctrl-Enter", "\x1b[13;5u", {K(Key::CtrlEnter)}},
      {"kitty Shift-Tab", "\x1b[9;2u", {K(Key::ShiftTab)}},
      {"kitty shifted key", "\x1b[97:65;2u", {K(0x1E41)}},
      {"kitty Caps Lock ignored", "\x1b[97;65u", {K(0x1E61)}},
      {"kitty keypad Enter", "\x1b[57414u", {K(Key::KeypadEnter)}},
      {"kitty keypad Up", "\x1b[57419u", {K(Key::Up)}},
      {"kitty key release ignored", "\x1b[97;1:3u", {}},
      {"kitty F3", "\x1b[13~", {K(Key::F(3))}},
      {"kitty modifier key ignored", "\x1b[57441;2u", {}},
      // UTF-8 input mapped to code page 437.
      {"box corner", "\xe2\x94\x8c", {K(0x00DA)}},
      {"e acute", "\xc3\xa9", {K(0x0082)}},
      {"smiley picture", "\xe2\x98\xba", {K(0x0001)}},
      {"full block", "\xe2\x96\x88", {K(0x00DB)}},
      {"no CP437 code (euro)", "\xe2\x82\xac", {Unshown()}},
      {"no CP437 code (emoji)", "\xf0\x9f\x98\x80", {Unshown()}},
      {"no CP437 code (A grave)", "\xc3\x80", {Unshown()}},
      {"curly double quotes", "\xe2\x80\x9c\xe2\x80\x9d", {K(Key::Typed('"')), K(Key::Typed('"'))}},
      {"curly single quotes", "\xe2\x80\x98\xe2\x80\x99", {K(Key::Typed('\'')), K(Key::Typed('\''))}},
      {"en and em dash, minus", "\xe2\x80\x93\xe2\x80\x94\xe2\x88\x92", {K(Key::Typed('-')), K(Key::Typed('-')), K(Key::Typed('-'))}},
      {"double box corner and half block", "\xe2\x95\x94\xe2\x96\x80", {K(0x00C9), K(0x00DF)}},
      {"u umlaut and n tilde", "\xc3\xbc\xc3\xb1", {K(0x0081), K(0x00A4)}},
      {"Alt with no CP437 code", "\x1b\xe2\x82\xac", {}},
      // Invalid UTF-8 is dropped, the next character survives.
      {"stray continuation", "\x80x", {K(0x2D78)}},
      {"impossible byte", "\xffx", {K(0x2D78)}},
      {"lead then ASCII", "\xc3(", {K(0x0A28)}},
      {"overlong", "\xc0\xafx", {K(0x2D78)}},
      {"surrogate", "\xed\xa0\x80x", {K(0x2D78)}},
      {"truncated at the end", "\xe2\x94", {}},
      // Bracketed paste.
      {"paste text and line ends", "\x1b[200~ab\r\nc\nd\x1b[201~", {K(0x1E61), K(0x3062), K(Key::Enter), K(0x2E63), K(Key::Enter), K(0x2064)}},
      {"paste CR CR", "\x1b[200~\r\r\x1b[201~", {K(Key::Enter), K(Key::Enter)}},
      {"paste UTF-8", "\x1b[200~\xe2\x94\x8c\xe2\x94\x80\x1b[201~", {K(0x00DA), K(0x00C4)}},
      {"paste quotes, a snowman", "\x1b[200~\xe2\x80\x9cx\xe2\x80\x9d\xe2\x98\x83\x1b[201~",
       {K(Key::Typed('"')), K(0x2D78), K(Key::Typed('"')), Unshown()}},
      {"sequence inside paste dropped", "\x1b[200~\x1b[Ax\x1b[201~", {K(0x2D78)}},
      {"controls inside paste dropped", "\x1b[200~\x01\x7fy\x1b[201~", {K(0x1579)}},
      {"keys after paste", "\x1b[200~a\x1b[201~\x1b[A", {K(0x1E61), K(Key::Up)}},
      // SGR mouse.
      {"left press and release", "\x1b[<0;10;5M\x1b[<0;10;5m", {Button(Key::MouseLeft, 10, 5), Release(Key::MouseLeft, 10, 5)}},
      {"release of a button not held ignored", "\x1b[<0;10;5m", {}},
      {"right press", "\x1b[<2;3;4M\x1b[<2;3;4m", {Button(Key::MouseRight, 3, 4), Release(Key::MouseRight, 3, 4)}},
      {"both", "\x1b[<0;1;1M\x1b[<2;2;1M\x1b[<0;1;1m\x1b[<2;2;1m",
       {Button(Key::MouseLeft, 1, 1), Button(Key::MouseBoth, 2, 1), Release(Key::MouseLeft, 1, 1), Release(Key::MouseRight, 2, 1)}},
      {"left after right released", "\x1b[<2;1;1M\x1b[<2;1;1m\x1b[<0;1;1M\x1b[<0;1;1m",
       {Button(Key::MouseRight, 1, 1), Release(Key::MouseRight, 1, 1), Button(Key::MouseLeft, 1, 1), Release(Key::MouseLeft, 1, 1)}},
      {"drag released past the screen", "\x1b[<0;5;5M\x1b[<32;90;30M\x1b[<0;90;30m",
       {Button(Key::MouseLeft, 5, 5), Move(80, 25), Release(Key::MouseLeft, 80, 25)}},
      {"motion", "\x1b[<35;7;8M", {Move(7, 8)}},
      {"drag", "\x1b[<32;80;25M\x1b[<0;80;25m", {Move(80, 25), Release(Key::MouseLeft, 80, 25)}},
      {"motion past the screen clamped", "\x1b[<35;120;40M", {Move(80, 25)}},
      {"press past the screen ignored", "\x1b[<0;81;5M\x1b[<0;81;5m", {}},
      {"wheel up and down", "\x1b[<64;5;7M\x1b[<65;1;1M", {Button(Key::WheelUp, 5, 7), Button(Key::WheelDown, 1, 1)}},
      {"wheel with Ctrl, and sideways scrolling ignored", "\x1b[<80;2;2M\x1b[<66;1;1M\x1b[<67;1;1M", {Button(Key::WheelUp, 2, 2)}},
      {"wheel with Shift: up left, down right", "\x1b[<68;5;7M\x1b[<69;1;1M", {Button(Key::WheelLeft, 5, 7), Button(Key::WheelRight, 1, 1)}},
      {"wheel with Shift and Ctrl", "\x1b[<84;2;2M\x1b[<85;2;2M", {Button(Key::WheelLeft, 2, 2), Button(Key::WheelRight, 2, 2)}},
      {"wheel with Shift released or off the screen ignored", "\x1b[<68;5;7m\x1b[<69;81;1M", {}},
      {"middle ignored", "\x1b[<1;1;1M", {}},
      {"shift-click is a click", "\x1b[<4;9;9M\x1b[<4;9;9m", {Button(Key::MouseLeft, 9, 9), Release(Key::MouseLeft, 9, 9)}},
      {"X10 mouse", "\x1b[M !!\x1b[M#!!", {Button(Key::MouseLeft, 1, 1), Release(Key::MouseLeft, 1, 1)}},
      // Replies and unknown sequences are dropped whole, never typed.
      {"unknown CSI", "\x1b[99xa", {K(0x1E61)}},
      {"device attributes reply", "\x1b[?62;22cb", {K(0x3062)}},
      {"unknown modified letter", "\x1b[1;5Y", {}},
      {"unknown SS3", "\x1bO~", {}},
      {"private CSI", "\x1b[>1;2;3q", {}},
      {"focus report", "\x1b[I", {}},
      {"broken CSI then control", "\x1b[12\x01", {K(0x1E01)}},
      {"ESC inside CSI restarts", "\x1b[1;\x1b[B", {K(Key::Down)}},
      {"unknown numbered key", "\x1b[99~", {}},
      // Sequences cut short by the timeout.
      {"ESC [ alone is Alt-[", "\x1b[", {K(0x1A00)}},
      {"ESC O alone is Alt-O", "\x1bO", {K(Key::Alt('o'))}},
      {"truncated CSI dropped", "\x1b[1;5", {}},
      {"truncated SGR mouse dropped", "\x1b[<0;10", {}},
      {"truncated Linux F-key dropped", "\x1b[[", {}},
  };
  return cases;
}

TEST(TermDecoder, EachSequenceDecodesToItsKey) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(std::string(c.what) + ": " + Shown(c.bytes));
    // Whole lists are compared, so an extra event fails just as a missing or misplaced one does.
    EXPECT_EQ(Decode(c.bytes), c.events);
  }
}

TEST(TermDecoder, TheMouseReportsEveryCellOfALargerScreen) {
  // The decoder takes its limits from Video, so the size must be set before any bytes are decoded.
  ASSERT_TRUE(Video.SetSize(200, 60));
  struct MouseCase {
    const char* what;
    std::string bytes;
    std::vector<Ev> events;
  };
  // Out of range has two outcomes: motion to 250,70 is pulled back to 200,60 so that a drag can
  // reach the edge, but a press in column 201 gives nothing, since it would otherwise click a cell
  // the user did not hit.
  const MouseCase cases[] = {
      {"press in the last cell", "\x1b[<0;200;60M\x1b[<0;200;60m", {Button(Key::MouseLeft, 200, 60), Release(Key::MouseLeft, 200, 60)}},
      {"wheel far right", "\x1b[<65;150;30M\x1b[<69;150;30M", {Button(Key::WheelDown, 150, 30), Button(Key::WheelRight, 150, 30)}},
      {"motion past the screen clamped to its size", "\x1b[<35;250;70M", {Move(200, 60)}},
      {"drag released past the screen", "\x1b[<0;150;50M\x1b[<32;250;70M\x1b[<0;250;70m",
       {Button(Key::MouseLeft, 150, 50), Move(200, 60), Release(Key::MouseLeft, 200, 60)}},
      {"press past the screen ignored", "\x1b[<0;201;5M\x1b[<0;201;5m", {}},
  };
  for (const MouseCase& c : cases) {
    SCOPED_TRACE(c.what);
    // EXPECT and not ASSERT: a failed ASSERT would return from the test here and leave the large
    // screen set for the tests that follow.
    EXPECT_EQ(Decode(c.bytes), c.events);
  }
  // The shared table expects motion to be clamped to 80,25, so the usual size has to be back
  // before another test uses it.
  Video.SetSize(ScreenCols, ScreenRows);
}

TEST(TermDecoder, SplitSequencesDecodeTheSame) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(std::string(c.what) + ": " + Shown(c.bytes));
    // Held to the same expected events as the single read, so sequences, UTF-8 characters and
    // paste marks must all survive being cut at each byte.
    EXPECT_EQ(DecodeSplit(c.bytes), c.events);
  }
}

TEST(TermDecoder, AllCasesInOneStreamDecodeInOrder) {
  // Every case that ends complete, one after another in one read.
  std::string stream;
  std::vector<Ev> expected;
  for (const Case& c : Cases()) {
    std::string what = c.what;
    // Leaves out what only the timeout can finish. Joined to the next case, the lone ESC would
    // merge with the \x7f of "Backspace DEL" and give Alt-Backspace. back() needs at least one
    // byte, so a case with empty bytes must not be added to the table.
    if (c.bytes.back() == '\x1b' || c.bytes == "\x1b[" || c.bytes == "\x1bO" || what.find("trunc") != std::string::npos)
      continue;
    stream += c.bytes;
    expected.insert(expected.end(), c.events.begin(), c.events.end());
  }
  // One decoder handles the entire stream, so this also shows that a dropped sequence, a finished
  // paste or a released button does not disturb what comes after it.
  EXPECT_EQ(Decode(stream), expected);
}

TEST(TermDecoder, RandomBytesDecodeTheSameHoweverTheyAreSplit) {
  // Bytes drawn mostly from the alphabet of escape sequences, cut into reads at random points.
  const std::string alphabet = "\x1b\x1b\x1b[[[OO;;;<<0123456789~~uMmABCDPQRSZ$^@a\r\n\x7f\xe2\x94\x8c\xc3\xa9\xff";
  // The fixed seed gives the same rounds on each run, so a failure can be repeated. Bytes that
  // appear several times in the alphabet, such as ESC and '[', are drawn more often, which makes
  // near-valid sequences likely.
  std::mt19937 rng(77);
  for (int round = 0; round < 3000; ++round) {
    std::string bytes;
    // From 1 to 24 bytes.
    int length = 1 + static_cast<int>(rng() % 24);
    for (int i = 0; i < length; ++i) bytes += alphabet[rng() % alphabet.size()];
    SCOPED_TRACE(Shown(bytes));
    // There is no expected list for random bytes; the result of a single read serves as the
    // reference for the other two ways of cutting.
    std::vector<Ev> whole = Decode(bytes);
    TermDecoder d;
    std::vector<Ev> pieces;
    for (std::size_t at = 0; at < bytes.size();) {
      // Reads of 1 to 4 bytes. At the end substr gives just what is left: with 5 bytes, at 4 and n
      // 3, one byte is fed, at becomes 7 and the loop ends.
      std::size_t n = 1 + rng() % 4;
      d.Feed(bytes.substr(at, n));
      Drain(d, pieces);
      at += n;
    }
    // Once, at the very end, as Decode does it; without it an unfinished tail would be settled in
    // whole but still held here.
    d.Expire();
    Drain(d, pieces);
    // ASSERT stops at the first bad round instead of reporting up to 3000 of them.
    ASSERT_EQ(pieces, whole);
    ASSERT_EQ(DecodeSplit(bytes), whole);
    // However broken the input, a key press must carry a nonzero key word.
    for (const Ev& e : whole) ASSERT_TRUE(e.kind != ConsoleEvent::KeyPress || e.key != 0);
  }
}

TEST(TermDecoder, LoneEscWaitsForTheTimeout) {
  TermDecoder d;
  std::vector<Ev> out;
  d.Feed("\x1b");
  Drain(d, out);
  // The ESC may still begin a sequence or an Alt key, so it is held and Waiting says so.
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(d.Waiting());
  d.Feed("x");  // arrives before the timeout: Alt-X
  Drain(d, out);
  EXPECT_EQ(out, std::vector<Ev>{K(Key::Alt('x'))});
  EXPECT_FALSE(d.Waiting());
}

TEST(TermDecoder, EscAfterTimeoutThenLetterIsTwoKeys) {
  TermDecoder d;
  std::vector<Ev> out;
  d.Feed("\x1b");
  Drain(d, out);
  // The timeout makes the ESC a key of its own. The 'x' that follows is therefore plain 0x2D78,
  // where the same two bytes without the pause are Alt-X.
  d.Expire();
  Drain(d, out);
  d.Feed("x");
  Drain(d, out);
  EXPECT_EQ(out, (std::vector<Ev>{K(Key::Esc), K(0x2D78)}));
}

TEST(TermDecoder, TimeoutDuringSequenceDropsItAndLaterBytesAreTyped) {
  TermDecoder d;
  std::vector<Ev> out;
  d.Feed("\x1b[1;");
  Drain(d, out);
  EXPECT_TRUE(d.Waiting());
  // Forgets the unfinished "\x1b[1;". If it were still held, the 'q' fed next would be taken as
  // the final byte of that sequence and be lost.
  d.Expire();
  Drain(d, out);
  EXPECT_TRUE(out.empty());
  EXPECT_FALSE(d.Waiting());
  d.Feed("q");
  Drain(d, out);
  EXPECT_EQ(out, std::vector<Ev>{K(0x1071)});
}

TEST(TermDecoder, PasteSplitAcrossReadsKeepsItsLineEnds) {
  TermDecoder d;
  std::vector<Ev> out;
  // The cuts fall inside the start mark, between CR and LF, and inside the end mark. The decoder
  // must remember the CR across reads, so that the LF opening the third part adds no second Enter;
  // the last CR comes after the paste and is an ordinary Enter.
  for (const char* part : {"\x1b[20", "0~a\r", "\nb\x1b[2", "01~\r"}) {
    d.Feed(part);
    Drain(d, out);
  }
  EXPECT_EQ(out, (std::vector<Ev>{K(0x1E61), K(Key::Enter), K(0x3062), K(Key::Enter)}));
}

TEST(TermDecoder, KittyQueryAnswerIsReported) {
  TermDecoder d;
  d.Feed("\x1b[?15u");
  auto in = d.Next();
  ASSERT_TRUE(in.has_value());
  EXPECT_EQ(in->kind, TermInput::KeyboardFlags);
  EXPECT_EQ(in->flags, 15);
  // The answer is used up whole, with no characters of it left to be typed.
  EXPECT_FALSE(d.Next().has_value());
}

TEST(TermDecoder, TheTerminalsAnswersAboutPixelReportsAreReported) {
  struct Answer {
    const char* bytes;
    TermInput::Kind kind;
    // What these hold depends on kind. For PixelModeState flags is the state after the semicolon
    // and width stays 0; for CellPixels flags is the cell's height and width its width, so
    // "6;18;9" gives 18 and 9.
    int flags, width;
  };
  const Answer answers[] = {
      {"\x1b[?1016;2$y", TermInput::PixelModeState, 2, 0},
      {"\x1b[?1016;0$y", TermInput::PixelModeState, 0, 0},
      {"\x1b[6;18;9t", TermInput::CellPixels, 18, 9},
  };
  for (const Answer& a : answers) {
    // Skips the ESC, which would act on the terminal that shows the message.
    SCOPED_TRACE(a.bytes + 1);
    TermDecoder d;
    d.Feed(a.bytes);
    auto in = d.Next();
    ASSERT_TRUE(in.has_value());
    EXPECT_EQ(in->kind, a.kind);
    EXPECT_EQ(in->flags, a.flags);
    EXPECT_EQ(in->width, a.width);
    EXPECT_FALSE(d.Next().has_value());
  }
  // Another mode's answer, and other window reports, are not about pixels.
  for (const char* other : {"\x1b[?1006;1$y", "\x1b[8;25;80t", "\x1b[4;400;640t"}) {
    TermDecoder d;
    d.Feed(other);
    EXPECT_FALSE(d.Next().has_value()) << other + 1;
  }
}

// The answer to the cursor-position query is taken as one only while it is awaited: the same bytes
// are Ctrl-F3 (CSI 1;5R) otherwise, and a second such sequence after the answer is the key again.
TEST(TermDecoder, TheCursorsPositionIsTheAnswerOnlyWhileOneIsAwaited) {
  TermDecoder d;
  // Has to come before the bytes are decoded, and covers one answer: of the two identical
  // sequences fed next, the first is the position and the second a key.
  d.ExpectCursorReport();
  d.Feed("\x1b[1;5R\x1b[1;5R");
  auto in = d.Next();
  ASSERT_TRUE(in.has_value());
  EXPECT_EQ(in->kind, TermInput::CursorPosition);
  // The row is reported in flags and the column in width.
  EXPECT_EQ(in->flags, 1);
  EXPECT_EQ(in->width, 5);
  in = d.Next();
  ASSERT_TRUE(in.has_value());
  EXPECT_EQ(in->kind, TermInput::Event);
  EXPECT_EQ(in->event.key, Decode("\x1b[1;5R").at(0).key) << "Ctrl-F3, as without a query";
  EXPECT_FALSE(d.Next().has_value());

  // A terminal that never answers: once the wait is given up the key is a key again.
  TermDecoder silent;
  silent.ExpectCursorReport();
  silent.ForgetCursorReports();
  silent.Feed("\x1b[1;5R");
  in = silent.Next();
  ASSERT_TRUE(in.has_value());
  EXPECT_EQ(in->kind, TermInput::Event);
}

// Every mouse event of the bytes, whole.
std::vector<ConsoleEvent> MouseEvents(TermDecoder& d, const std::string& bytes) {
  // Returns full ConsoleEvents, since Ev lacks the buttons, shift and pixels. The decoder is the
  // caller's, so pixel settings and held buttons carry on from one call to the next, and no
  // timeout is applied.
  std::vector<ConsoleEvent> out;
  d.Feed(bytes);
  while (auto in = d.Next())
    if (in->kind == TermInput::Event) out.push_back(in->event);
  return out;
}

TEST(TermDecoder, DragsCarryTheButtonsHeldAndShift) {
  TermDecoder d;
  // The codes in order: 4 left press with Shift, 36 (32 + 4) drag with Shift, 2 right press, 32
  // drag, 0 left release, 34 (32 + 2) drag with the right button, 2 right release, 35 (32 + 3)
  // motion with no button.
  const auto e = MouseEvents(d, "\x1b[<4;3;4M\x1b[<36;5;4M\x1b[<2;5;4M\x1b[<32;6;4M\x1b[<0;6;4m\x1b[<34;7;4M\x1b[<2;7;4m\x1b[<35;8;4M");
  // ASSERT, because the lines below index up to e[7].
  ASSERT_EQ(e.size(), 8u);
  EXPECT_TRUE(e[0].shift);
  EXPECT_EQ(e[0].buttons, LeftButton);
  EXPECT_EQ(e[1].kind, ConsoleEvent::MouseMove);
  EXPECT_TRUE(e[1].shift);
  EXPECT_EQ(e[2].key, Key::MouseBoth);
  // Code 32 names just the left button, yet both are expected: the held buttons must come from the
  // presses and releases seen so far, not from the report alone.
  EXPECT_EQ(e[3].buttons, LeftButton | RightButton);
  EXPECT_FALSE(e[3].shift);
  EXPECT_EQ(e[4].kind, ConsoleEvent::MouseRelease);
  EXPECT_EQ(e[4].key, Key::MouseLeft);
  // The state after the release, so the button let go is no longer in it while key still names it.
  EXPECT_EQ(e[4].buttons, RightButton);
  EXPECT_EQ(e[5].buttons, RightButton);
  EXPECT_EQ(e[6].key, Key::MouseRight);
  EXPECT_EQ(e[6].buttons, 0);
  EXPECT_EQ(e[7].buttons, 0);  // motion without a button
  for (const ConsoleEvent& ev : e) EXPECT_EQ(ev.Half(), -1);  // reports in cells say no half
}

TEST(TermDecoder, PixelReportsGiveTheCellAndThePixelInIt) {
  // Cells of 10 x 20 pixels; the reports count pixels from 1.
  struct Case {
    const char* bytes;
    int x, y, pixelX, pixelY, half;
  };
  // Take 1 off, then divide by the cell size: 795;481 is 794 / 10 = 79 remainder 4 and 480 / 20 =
  // 24 remainder 0, so cell 80,25, pixel 4,0. The drag to 900;600 is first limited to 800;500,
  // whose last pixel is 9,19 of the same cell. Pixel row 10 of 20 is where the lower half begins.
  const Case cases[] = {
      {"\x1b[<0;1;1M", 1, 1, 0, 0, 0},          // the first pixel of the screen
      {"\x1b[<0;10;10M", 1, 1, 9, 9, 0},        // the last pixel of the upper half
      {"\x1b[<0;10;11M", 1, 1, 9, 10, 1},       // the first of the lower half
      {"\x1b[<0;11;20M", 2, 1, 0, 19, 1},       // the last row of the cell
      {"\x1b[<0;795;481M", 80, 25, 4, 0, 0},    // the last cell's upper half
      {"\x1b[<32;900;600M", 80, 25, 9, 19, 1},  // a drag past the screen: its last pixel
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes + 1);
    TermDecoder d;
    // Width first, then height, the reverse of the order in which the terminal's "6;height;width"
    // answer gives them.
    d.SetPixelReports(10, 20);
    const auto e = MouseEvents(d, c.bytes);
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].x, c.x);
    EXPECT_EQ(e[0].y, c.y);
    EXPECT_EQ(e[0].pixelX, c.pixelX);
    EXPECT_EQ(e[0].pixelY, c.pixelY);
    EXPECT_EQ(e[0].Half(), c.half);
  }
  // A press past the screen in pixels is ignored as one in cells is; back in cells, no half.
  TermDecoder d;
  d.SetPixelReports(10, 20);
  // 80 columns of 10 pixels end at 800, so 801 is the first pixel outside.
  EXPECT_TRUE(MouseEvents(d, "\x1b[<0;801;10M").empty());
  // Zero sizes switch back to reports in cells: 12;6 now means column 12, where in pixels it would
  // be column 1 + 11 / 10 = 2.
  d.SetPixelReports(0, 0);
  const auto cells = MouseEvents(d, "\x1b[<0;12;6M");
  ASSERT_EQ(cells.size(), 1u);
  EXPECT_EQ(cells[0].x, 12);
  EXPECT_EQ(cells[0].Half(), -1);
}

TEST(TermDecoder, LongGarbageNeverTypesItsBytes) {
  // A long unknown sequence full of digits and separators is dropped as a whole.
  std::string seq = "\x1b[";
  // 600 bytes of parameters. A decoder that gave up partway would type the remaining digits, but
  // just the 'z' after the final byte may appear.
  for (int i = 0; i < 200; ++i) seq += "12;";
  seq += "x";
  EXPECT_EQ(Decode(seq + "z"), std::vector<Ev>{K(0x2C7A)});
}

// The decoder's events with whether each was typed by a paste.
std::vector<std::pair<Ev, bool>> DrainPasted(TermDecoder& d) {
  // Pairs each event with its pasted flag. Ev's unshown is left at false here, so these tests do
  // not check it.
  std::vector<std::pair<Ev, bool>> out;
  while (auto in = d.Next())
    if (in->kind == TermInput::Event)
      out.push_back({{in->event.kind, in->event.key, in->event.x, in->event.y}, in->event.pasted});
  return out;
}

TEST(TermDecoder, APasteWithoutItsEndEndsAfterASilence) {
  // A paste's start and text, no end marker, then a silence on the virtual clock and Alt-X.
  struct Case {
    // Time since the last byte arrived, handed to the decoder as a number.
    std::uint64_t silentMs;
    bool stillPasting;
    std::vector<std::pair<Ev, bool>> afterwards;
  };
  const Case cases[] = {
      {0, true, {}},
      {PasteSilenceMs - 1, true, {}},  // Alt-X inside the paste is dropped, as any sequence there
      {PasteSilenceMs, false, {{K(Key::Alt('x')), false}}},
      {PasteSilenceMs * 10, false, {{K(Key::Alt('x')), false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.silentMs);
    TermDecoder d;
    d.Feed("\x1b[200~ab");
    EXPECT_EQ(DrainPasted(d), (std::vector<std::pair<Ev, bool>>{{K(0x1E61), true}, {K(0x3062), true}}));
    // The time still to wait, not the full span: it shrinks as the silence grows and is 0 once the
    // bound is reached. Asking does not end the paste; the Silence call below does.
    EXPECT_EQ(d.SilenceDeadlineMs(c.silentMs), c.stillPasting ? static_cast<int>(PasteSilenceMs - c.silentMs) : 0)
        << "how long the console may wait before telling the decoder";
    d.Silence(c.silentMs);
    EXPECT_EQ(d.InPaste(), c.stillPasting);
    d.Feed("\x1bx");
    EXPECT_EQ(DrainPasted(d), c.afterwards);
    if (!c.stillPasting) {
      EXPECT_EQ(d.SilenceDeadlineMs(0), -1) << "nothing more to wait for";
    }
  }
}

TEST(TermDecoder, SilenceDeadlinesAreTheNearerOfTheEscTimeoutAndThePasteSilence) {
  TermDecoder d;
  // -1 means that nothing is pending and the console may wait without a limit.
  EXPECT_EQ(d.SilenceDeadlineMs(0), -1);
  d.Feed("\x1b");
  EXPECT_TRUE(DrainPasted(d).empty());
  EXPECT_EQ(d.SilenceDeadlineMs(10), static_cast<int>(EscTimeoutMs - 10));
  d.Silence(EscTimeoutMs);
  EXPECT_EQ(DrainPasted(d), (std::vector<std::pair<Ev, bool>>{{K(Key::Esc), false}}));
  d.Feed("\x1b[200~x\x1b[20");  // inside a paste, a part of a sequence held back
  DrainPasted(d);
  // Both waits run here, and the shorter one for the held "\x1b[20" is the one returned.
  EXPECT_EQ(d.SilenceDeadlineMs(0), static_cast<int>(EscTimeoutMs));
  d.Silence(EscTimeoutMs);
  DrainPasted(d);
  EXPECT_TRUE(d.InPaste()) << "the held part is dropped, the paste goes on";
  // The paste's silence is still measured from the last byte, so dropping the held part does not
  // start it again and the time already passed is taken off.
  EXPECT_EQ(d.SilenceDeadlineMs(EscTimeoutMs), static_cast<int>(PasteSilenceMs - EscTimeoutMs));
}

TEST(TermDecoder, APasteEndsOnceItHasBroughtItsBound) {
  // Pasted control bytes (dropped) up to the bound with a letter as its last byte or just
  // inside it, then Alt-X: after the bound Alt-X is a key again.
  struct Case {
    // Dropped bytes count towards the bound although they give no event.
    std::size_t filler;
    std::vector<std::pair<Ev, bool>> want;
  };
  // With PasteMaxBytes - 1 fillers the 'z' is the byte that reaches the bound, so the paste is
  // over and ESC x is Alt-X. With one filler fewer the ESC still falls inside the paste, and the
  // sequence is dropped as any other there.
  const Case cases[] = {
      {PasteMaxBytes - 1, {{K(0x2C7A), true}, {K(Key::Alt('x')), false}}},
      {PasteMaxBytes - 2, {{K(0x2C7A), true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filler);
    TermDecoder d;
    d.Feed("\x1b[200~" + std::string(c.filler, '\x01') + "z\x1bx");
    EXPECT_EQ(DrainPasted(d), c.want);
  }
  TermDecoder d;
  // Reaches the bound exactly and has no end mark, so the paste closes by its count alone.
  d.Feed("\x1b[200~" + std::string(PasteMaxBytes, 'a'));
  DrainPasted(d);
  // If the old count were kept, this paste would already be over at its first byte and the 'b'
  // would not be marked as pasted.
  d.Feed("\x1b[200~b");
  EXPECT_EQ(DrainPasted(d), (std::vector<std::pair<Ev, bool>>{{K(0x3062), true}})) << "a new paste counts afresh";
}

}  // namespace
