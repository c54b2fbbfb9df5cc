// The PC's 16-bit key words: scan code in the high byte, character in the low byte.
// Every key the editor binds, and the mouse buttons' pseudo key words, are named here once.
#pragma once
#include <cstdint>

using KeyWord = std::uint16_t;

constexpr std::uint8_t KeyChar(KeyWord k) { return static_cast<std::uint8_t>(k & 0xFF); }
constexpr std::uint8_t KeyScan(KeyWord k) { return static_cast<std::uint8_t>(k >> 8); }
constexpr KeyWord MakeKey(std::uint8_t scan, std::uint8_t ch) { return static_cast<KeyWord>(scan << 8 | ch); }

namespace Key {
// Character keys as the keyboard BIOS reports them (scan code and character).
constexpr KeyWord Enter = 0x1C0D;
constexpr KeyWord Esc = 0x011B;
constexpr KeyWord Backspace = 0x0E08;
constexpr KeyWord CtrlBackspace = 0x0E7F;
constexpr KeyWord Tab = 0x0F09;
constexpr KeyWord Space = 0x3920;

// Keys without a character.
constexpr KeyWord ShiftTab = 0x0F00;
constexpr KeyWord Up = 0x4800;
constexpr KeyWord Down = 0x5000;
constexpr KeyWord Left = 0x4B00;
constexpr KeyWord Right = 0x4D00;
constexpr KeyWord Home = 0x4700;
constexpr KeyWord End = 0x4F00;
constexpr KeyWord PgUp = 0x4900;
constexpr KeyWord PgDn = 0x5100;
constexpr KeyWord Ins = 0x5200;
constexpr KeyWord Del = 0x5300;
constexpr KeyWord CtrlLeft = 0x7300;
constexpr KeyWord CtrlRight = 0x7400;
constexpr KeyWord CtrlHome = 0x7700;
constexpr KeyWord CtrlEnd = 0x7500;
constexpr KeyWord CtrlPgUp = 0x8400;
constexpr KeyWord CtrlPgDn = 0x7600;
constexpr KeyWord CtrlUp = 0x8D00;
constexpr KeyWord CtrlDown = 0x9100;

// Further keys of the enhanced keyboard, as the terminal input decoder reports them.
constexpr KeyWord CtrlEnter = 0x1C0A;
constexpr KeyWord AltEnter = 0x1C00;
constexpr KeyWord KeypadEnter = 0xE00D;
constexpr KeyWord AltEsc = 0x0100;
constexpr KeyWord AltBackspace = 0x0E00;
constexpr KeyWord CtrlTab = 0x9400;
constexpr KeyWord AltTab = 0xA500;
constexpr KeyWord Center = 0x4C00;  // keypad 5 without Num Lock
constexpr KeyWord CtrlCenter = 0x8F00;
constexpr KeyWord CtrlIns = 0x9200;
constexpr KeyWord CtrlDel = 0x9300;
constexpr KeyWord AltUp = 0x9800;
constexpr KeyWord AltDown = 0xA000;
constexpr KeyWord AltLeft = 0x9B00;
constexpr KeyWord AltRight = 0x9D00;
constexpr KeyWord AltHome = 0x9700;
constexpr KeyWord AltEnd = 0x9F00;
constexpr KeyWord AltPgUp = 0x9900;
constexpr KeyWord AltPgDn = 0xA100;
constexpr KeyWord AltIns = 0xA200;
constexpr KeyWord AltDel = 0xA300;
constexpr KeyWord CtrlAt = 0x0300;  // Ctrl-2: character 0
constexpr KeyWord AltMinus = 0x8200;
constexpr KeyWord AltEquals = 0x8300;
constexpr KeyWord CtrlBackslash = 0x2B1C;     // character 28
constexpr KeyWord CtrlRightBracket = 0x1B1D;  // character 29
constexpr KeyWord CtrlCaret = 0x071E;         // Ctrl-6: character 30
constexpr KeyWord CtrlUnderscore = 0x0C1F;    // Ctrl-minus: character 31

// Function keys: F1..F10 0x3B..0x44, Shift 0x54..0x5D, Ctrl 0x5E..0x67, Alt 0x68..0x71;
// F11/F12 0x85/0x86 with Shift 0x87/0x88, Ctrl 0x89/0x8A, Alt 0x8B/0x8C.
constexpr KeyWord F(int n) { return n <= 10 ? MakeKey(0x3A + n, 0) : MakeKey(0x85 + (n - 11), 0); }
constexpr KeyWord ShiftF(int n) { return n <= 10 ? MakeKey(0x53 + n, 0) : MakeKey(0x87 + (n - 11), 0); }
constexpr KeyWord CtrlF(int n) { return n <= 10 ? MakeKey(0x5D + n, 0) : MakeKey(0x89 + (n - 11), 0); }
constexpr KeyWord AltF(int n) { return n <= 10 ? MakeKey(0x67 + n, 0) : MakeKey(0x8B + (n - 11), 0); }

// Alt-letter: the letter's scan code with character 0.
constexpr std::uint8_t LetterScan(char letter) {
  constexpr std::uint8_t scans[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                      0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                      0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
  return scans[(letter | 0x20) - 'a'];
}
// The scan code of the key that types the printable ASCII character c (US layout); 0 for others.
constexpr std::uint8_t AsciiScan(std::uint8_t c) {
  // ' ' ! " # $ % & ' ( ) * + , - . / 0 1 2 3 4 5 6 7 8 9 : ; < = > ? @
  constexpr std::uint8_t low[33] = {0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28, 0x0A, 0x0B, 0x09,
                                    0x0D, 0x33, 0x0C, 0x34, 0x35, 0x0B, 0x02, 0x03, 0x04, 0x05, 0x06,
                                    0x07, 0x08, 0x09, 0x0A, 0x27, 0x27, 0x33, 0x0D, 0x34, 0x35, 0x03};
  // [ \ ] ^ _ `
  constexpr std::uint8_t mid[6] = {0x1A, 0x2B, 0x1B, 0x07, 0x0C, 0x29};
  // { | } ~
  constexpr std::uint8_t high[4] = {0x1A, 0x2B, 0x1B, 0x29};
  if (c >= 0x20 && c <= 0x40) return low[c - 0x20];
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return LetterScan(static_cast<char>(c));
  if (c >= 0x5B && c <= 0x60) return mid[c - 0x5B];
  if (c >= 0x7B && c <= 0x7E) return high[c - 0x7B];
  return 0;
}
// The key word of a typed printable ASCII character: its key's scan code and the character.
constexpr KeyWord Typed(std::uint8_t c) { return MakeKey(AsciiScan(c), c); }
constexpr KeyWord Alt(char letter) { return MakeKey(LetterScan(letter), 0); }
// Alt-digit: Alt-1..Alt-9 are 0x78..0x80, Alt-0 is 0x81.
constexpr KeyWord AltDigit(int d) { return MakeKey(d == 0 ? 0x81 : 0x77 + d, 0); }
// Ctrl-letter: the letter's scan code with the control character.
constexpr KeyWord Ctrl(char letter) {
  return MakeKey(LetterScan(letter), static_cast<std::uint8_t>((letter | 0x20) - 'a' + 1));
}

// Mouse buttons as pseudo key words; the wheel's notches come as buttons of their own.
constexpr KeyWord MouseLeft = 0xEF00;
constexpr KeyWord MouseRight = 0xEE00;
constexpr KeyWord MouseBoth = 0xED00;
constexpr KeyWord WheelUp = 0xEC00;
constexpr KeyWord WheelDown = 0xEB00;
// The wheel with Shift held: up scrolls left, down scrolls right.
constexpr KeyWord WheelLeft = 0xEA00;
constexpr KeyWord WheelRight = 0xE900;
}  // namespace Key
