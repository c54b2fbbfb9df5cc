// The interpreter's grammar: one transition table per state, read top to bottom; a byte takes
// the first row of its state that fits. The next state is entered before the row's action runs,
// so an action may choose another (the music introducer, the end of Avatar arguments). The tables
// are compiled into a lookup of the first fitting row for each state and byte. What the commands
// do to the drawing is in term_commands.cpp.
#include "screenfile/interpreter.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/base/text.h"
#include "screenfile/avatar_codes.h"

namespace {

using enum TermStates;

constexpr std::uint8_t HT = 9, LF = 10, FF = 12, CR = 13, SO = 14, DLE = 16, ESC = 27;

// The characters music text may hold, after conversion to upper case.
constexpr std::string_view MusicChars = " #+-.0123456789<>ABCDEFGLNOPST";

// ---- Byte classes: a range of bytes, or the bytes of a set. ----

struct ByteClass {
  std::uint8_t lo = 0, hi = 255;
  std::string_view set = {};
  constexpr bool Has(std::uint8_t b) const {
    return set.empty() ? lo <= b && b <= hi : set.find(static_cast<char>(b)) != std::string_view::npos;
  }
};
constexpr ByteClass Is(std::uint8_t b) { return {b, b, {}}; }
constexpr ByteClass Range(std::uint8_t lo, std::uint8_t hi) { return {lo, hi, {}}; }
constexpr ByteClass OneOf(std::string_view set) { return {0, 0, set}; }
constexpr ByteClass AnyByte{0, 255, {}};

using Action = void (*)(TermInterpreter& term, std::uint8_t b);
// The action of a row that only changes the state.
void Nothing(TermInterpreter&, std::uint8_t) {}

struct Transition {
  ByteClass bytes;
  Action action = Nothing;
  TermStates next = Ground;
};

bool InMusic(TermStates s) { return s == MusicStart || s == Music; }

// A table's rows followed by the rows that end it.
template <std::size_t N, std::size_t M>
constexpr std::array<Transition, N + M> WithRows(const Transition (&rows)[N], const Transition (&last)[M]) {
  std::array<Transition, N + M> all{};
  for (std::size_t i = 0; i < N; ++i) all[i] = rows[i];
  for (std::size_t i = 0; i < M; ++i) all[N + i] = last[i];
  return all;
}

// An attribute after one SGR parameter. bold and blink are what SGR 1 and 5 (and the attributes
// set by Avatar) have switched on: the colour parameters keep them, while a bright colour that
// PabloDraw's 24-bit colours chose goes with its colour.
std::uint8_t ApplySgr(std::uint8_t attr, std::uint8_t p, bool& bold, bool& blink) {
  using namespace Attr;
  const auto with = [](int a) { return static_cast<std::uint8_t>(a); };
  switch (p) {
    case 0:  // reset: light grey on black
      bold = blink = false;
      return 0x07;
    case 1:  // bright
      bold = true;
      return with(attr | Bright);
    case 4:  // underline, which a colour screen shows as a blue foreground
      return with((attr & ~Foreground) | 1);
    case 5:  // blink
      blink = true;
      return with(attr | Blink);
    case 7:  // reverse: foreground and background colours change places; bright and blink stay
      return with((attr & (Bright | Blink)) | (attr & Foreground) << 4 | (attr & Background) >> 4);
    case 8:  // concealed: black on black; bright and blink stay
      return with(attr & (Bright | Blink));
    default:
      break;
  }
  if (p >= 30 && p <= 37)  // foreground colour
    return with((attr & ~(Foreground | Bright)) | PcColorOf(p - 30) | (bold ? Bright : 0));
  if (p >= 40 && p <= 47)  // background colour
    return with((attr & ~(Background | Blink)) | PcColorOf(p - 40) << 4 | (blink ? Blink : 0));
  return attr;
}

}  // namespace

struct TermInterpreter::Grammar {
  // ---- Parameters ----

  // Parameter slot n as read.
  static int Arg(const TermInterpreter& term, int n) { return term.t_.TermParams[n]; }
  // Parameter slot n, or the default when it is 0.
  static int ArgOr(const TermInterpreter& term, int n, int fallback) {
    return Arg(term, n) != 0 ? Arg(term, n) : fallback;
  }
  // Every ^V command but ^V^I and ^V^Y ends Avatar insert mode.
  static void AvatarInsertOff(TermInterpreter& term) { term.t_.AvatarInsert = false; }

  // ---- Ground and Escape: characters, and the ESC a sequence did not follow shown as one ----

  static void EmitByte(TermInterpreter& term, std::uint8_t b) { term.Emit(b); }
  static void TabStop(TermInterpreter& term, std::uint8_t) { term.writer_.Tab(); }
  // Form feed: the ground state, TermAttr and the attribute back to the dialect's start, the
  // document cleared, insert off.
  static void FormFeed(TermInterpreter& term, std::uint8_t) {
    term.t_.TermState = Ground;
    term.t_.TermAttr = term.startAttr_;
    term.t_.Bold = term.t_.Blink = false;
    term.writer_.SetAttr(term.startAttr_);
    term.writer_.ClearDocument();
    term.t_.AvatarInsert = false;
  }
  static void EmitEsc(TermInterpreter& term, std::uint8_t) { term.Emit(ESC); }
  static void EmitEscAndByte(TermInterpreter& term, std::uint8_t b) {
    term.Emit(ESC);
    term.Emit(b);
  }
  // ESC [: the parameters start empty in slot 1.
  static void StartCsi(TermInterpreter& term, std::uint8_t) {
    term.t_.ParamIndex = 1;
    std::fill(term.t_.TermParams + 1, term.t_.TermParams + 1 + CsiParamSlots, 0);
  }

  // ---- CSI ----

  // A private marker (< = > ?) opening the parameters: "?" starts a private mode, the others a
  // sequence that does nothing. Anywhere later a marker makes the sequence one that does nothing.
  static void PrivateMarker(TermInterpreter& term, std::uint8_t b) {
    const bool opening = term.t_.ParamIndex == 1 && Arg(term, 1) == 0;
    term.t_.TermState = opening && b == '?' ? CsiPrivate : CsiIgnore;
  }
  // A digit onto the parameter being read, which keeps its value modulo 256.
  static void CollectDigit(TermInterpreter& term, std::uint8_t b) {
    std::uint8_t& slot = term.t_.TermParams[term.t_.ParamIndex];
    slot = static_cast<std::uint8_t>(slot * 10 + (b - '0'));  // the byte keeps the value modulo 256
  }
  // ";": the next parameter; an eleventh and later ones pile into the tenth slot.
  static void NextParam(TermInterpreter& term, std::uint8_t) {
    if (term.t_.ParamIndex < CsiParamSlots) ++term.t_.ParamIndex;
  }

  // The CSI finals, each with its parameters and their defaults.
  static void CsiInsertBlanks(TermInterpreter& term, std::uint8_t) { term.writer_.InsertBlanks(ArgOr(term, 1, 1)); }
  static void CsiCursorUp(TermInterpreter& term, std::uint8_t) { term.writer_.MoveBy(0, -ArgOr(term, 1, 1)); }
  static void CsiCursorDown(TermInterpreter& term, std::uint8_t) { term.writer_.MoveBy(0, ArgOr(term, 1, 1)); }
  static void CsiCursorRight(TermInterpreter& term, std::uint8_t) { term.writer_.MoveBy(ArgOr(term, 1, 1), 0); }
  static void CsiCursorLeft(TermInterpreter& term, std::uint8_t) { term.writer_.MoveBy(-ArgOr(term, 1, 1), 0); }
  static void CsiCursorPosition(TermInterpreter& term, std::uint8_t) {
    term.writer_.MoveTo(ArgOr(term, 2, 1), ArgOr(term, 1, 1));
  }
  // ESC[2J clears in TermAttr.
  static void CsiEraseInDisplay(TermInterpreter& term, std::uint8_t) {
    if (Arg(term, 1) == 2) term.writer_.SetAttr(term.t_.TermAttr);
    term.writer_.EraseInDisplay(Arg(term, 1));
  }
  static void CsiEraseInLine(TermInterpreter& term, std::uint8_t) { term.writer_.EraseInLine(Arg(term, 1)); }
  static void CsiInsertRows(TermInterpreter& term, std::uint8_t) { term.writer_.InsertRows(ArgOr(term, 1, 1)); }
  static void CsiDeleteCells(TermInterpreter& term, std::uint8_t) { term.writer_.DeleteCells(ArgOr(term, 1, 1)); }
  static void CsiSaveCursor(TermInterpreter& term, std::uint8_t) {
    term.saved_ = {static_cast<std::uint8_t>(term.writer_.X()), static_cast<std::uint8_t>(term.writer_.ScreenY())};
  }
  // Back to the saved position; ignored while none has been saved.
  static void CsiRestoreCursor(TermInterpreter& term, std::uint8_t) {
    if (term.saved_ != SavedCursor{}) term.writer_.MoveTo(term.saved_.col, term.saved_.row);
  }

  // ESC[M and ESC[0M introduce music; any other parameter deletes rows.
  static void CsiDeleteRowsOrMusic(TermInterpreter& term, std::uint8_t) {
    if (term.t_.ParamIndex == 1 && Arg(term, 1) == 0) {
      term.t_.MusicBuffer.length = 0;
      term.t_.TermState = MusicStart;
    } else {
      term.writer_.DeleteRows(ArgOr(term, 1, 1));
    }
  }

  // PabloDraw's colours, ESC[0;R;G;Bt for the background and ESC[1;R;G;Bt for the foreground:
  // the nearest of the sixteen VGA colours. A bright background is attribute bit 7, which shows
  // as one only in iCE colours: such a colour switches them on.
  static void CsiTrueColor(TermInterpreter& term, std::uint8_t) {
    TermEmulatorState& t = term.t_;
    const int color = NearestVgaColor(Arg(term, 2), Arg(term, 3), Arg(term, 4));
    if (Arg(term, 1) == 0) {
      t.TermAttr = static_cast<std::uint8_t>((t.TermAttr & 0x0F) | (color & 7) << 4 | (color & 8) << 4);
      if (color & 8) t.IceColors = true;
    } else if (Arg(term, 1) == 1) {
      t.TermAttr = static_cast<std::uint8_t>((t.TermAttr & 0xF0) | color);
    } else {
      return;
    }
    term.writer_.SetAttr(t.TermAttr);
  }
  // ESC[?33h and ESC[?33l: iCE colours on and off; other private modes do nothing.
  static void PrivateModeSet(TermInterpreter& term, std::uint8_t) {
    if (Arg(term, 1) == 33) term.t_.IceColors = true;
  }
  static void PrivateModeReset(TermInterpreter& term, std::uint8_t) {
    if (Arg(term, 1) == 33) term.t_.IceColors = false;
  }

  // SGR: every parameter in turn on TermAttr, which then becomes the attribute in force.
  static void CsiSelectGraphicRendition(TermInterpreter& term, std::uint8_t) {
    TermEmulatorState& t = term.t_;
    for (int i = 1; i <= t.ParamIndex; ++i) t.TermAttr = ApplySgr(t.TermAttr, t.TermParams[i], t.Bold, t.Blink);
    term.writer_.SetAttr(t.TermAttr);
  }

  // ---- ^Y char count: a run of one character ----

  static void KeepRepeatChar(TermInterpreter& term, std::uint8_t b) { term.t_.TermParams[1] = b; }
  static void EmitRepeats(TermInterpreter& term, std::uint8_t count) {
    for (int i = 0; i < count; ++i) term.Emit(term.t_.TermParams[1]);
  }

  // ---- Avatar ^V commands; ^V^A attr and ^V^H row col take their bytes in states of their own ----

  static void AvatarBlink(TermInterpreter& term, std::uint8_t) {
    term.t_.TermAttr |= Attr::Blink;
    term.t_.Blink = true;
    term.writer_.SetAttr(term.t_.TermAttr);
    AvatarInsertOff(term);
  }
  template <int Cols, int Rows>
  static void AvatarMove(TermInterpreter& term, std::uint8_t) {
    term.writer_.MoveBy(Cols, Rows);
    AvatarInsertOff(term);
  }
  static void AvatarClearToRowEnd(TermInterpreter& term, std::uint8_t) {
    term.writer_.ClearToRowEnd();
    AvatarInsertOff(term);
  }
  static void AvatarInsertOn(TermInterpreter& term, std::uint8_t) { term.t_.AvatarInsert = true; }
  static void AvatarDeleteCell(TermInterpreter& term, std::uint8_t) {
    term.writer_.DeleteCells(1);
    AvatarInsertOff(term);
  }
  static void AvatarSetAttr(TermInterpreter& term, std::uint8_t b) {
    term.t_.TermAttr = b;
    term.t_.Bold = (b & Attr::Bright) != 0;
    term.t_.Blink = (b & Attr::Blink) != 0;
    term.writer_.SetAttr(b);
    AvatarInsertOff(term);
  }
  // ^V^A DLE x, as Maximus writes every attribute: x with bit 7 flipped.
  static void AvatarSetFlippedAttr(TermInterpreter& term, std::uint8_t b) {
    AvatarSetAttr(term, static_cast<std::uint8_t>(b ^ 0x80));
  }
  // A byte after ^V that is no command: the command ends and the byte is read as in Ground.
  static void ReadAsGround(TermInterpreter& term, std::uint8_t b) { term.Step(Ground, b); }
  static void KeepAvatarRow(TermInterpreter& term, std::uint8_t b) { term.t_.TermParams[1] = b; }
  static void AvatarGoto(TermInterpreter& term, std::uint8_t col) {
    term.writer_.MoveTo(col, Arg(term, 1));
    AvatarInsertOff(term);
  }

  // A multi-byte command: its arguments are collected from slot 1 on. Only the pattern leaves
  // Avatar insert mode as it is.
  template <AvatarPending Command, int Bytes>
  static void StartAvatarArgs(TermInterpreter& term, std::uint8_t) {
    TermEmulatorState& t = term.t_;
    if (Command != AvatarPending::PatternHead) AvatarInsertOff(term);
    t.ParamIndex = 1;
    t.Pending = Command;
    t.ArgsLeft = Bytes;
  }

  // The pending command with all its arguments in; last is the byte that completed them.
  static void FinishAvatarCommand(TermInterpreter& term, std::uint8_t last) {
    TermEmulatorState& t = term.t_;
    TermWriter& w = term.writer_;
    const AvatarPending command = t.Pending;
    t.Pending = AvatarPending::None;
    switch (command) {
      case AvatarPending::ScrollUp:  // ^V^J lines top left bottom right
        w.ScrollArea(true, Arg(term, 3), Arg(term, 2), Arg(term, 5), Arg(term, 4), Arg(term, 1));
        break;
      case AvatarPending::ScrollDown:  // ^V^K lines top left bottom right
        w.ScrollArea(false, Arg(term, 3), Arg(term, 2), Arg(term, 5), Arg(term, 4), Arg(term, 1));
        break;
      case AvatarPending::ClearArea:  // ^V^L attribute lines columns
        w.SetAttr(t.TermParams[1]);
        w.FillAreaAtCursor(Arg(term, 2), Arg(term, 3), ' ');
        break;
      case AvatarPending::FillArea:  // ^V^M attribute character lines columns
        w.SetAttr(t.TermParams[1]);
        w.FillAreaAtCursor(Arg(term, 3), Arg(term, 4), t.TermParams[2]);
        break;
      case AvatarPending::PatternHead:  // ^V^Y n: n + 1 pattern bytes and the count follow
        t.ArgsLeft = static_cast<std::uint16_t>(Arg(term, 1) + 2);
        t.Pending = AvatarPending::PatternBody;
        t.TermState = AvatarArgs;
        break;
      case AvatarPending::PatternBody: {
        // Slots 2 to n + 2, written count times as a terminal's output takes them; of a pattern
        // longer than the slots hold, the part that fits.
        const int length = std::min(Arg(term, 1) + 1, TermParamSlots - 2);
        const std::string_view pattern(reinterpret_cast<const char*>(t.TermParams + 2), length);
        for (int i = 0; i < last && (!term.goOn_ || term.goOn_()); ++i) w.WriteText(pattern);
        break;
      }
      case AvatarPending::None:
        break;
    }
  }

  // One argument byte into the next slot (the last slot takes all beyond it); the last one due
  // runs the command.
  static void CollectAvatarArg(TermInterpreter& term, std::uint8_t b) {
    TermEmulatorState& t = term.t_;
    t.TermParams[t.ParamIndex] = b;
    if (t.ParamIndex < TermParamSlots) ++t.ParamIndex;
    if (t.ArgsLeft > 0) --t.ArgsLeft;
    if (t.ArgsLeft > 0) return;
    t.TermState = Ground;
    FinishAvatarCommand(term, b);
  }

  // ---- Avatar/0+ patterns: ^V^Y n, n bytes, count: the n bytes run count times ----

  static void KeepPatternLength(TermInterpreter& term, std::uint8_t n) {
    term.t_.PatternLength = n;
    term.t_.PatternFill = 0;
    if (n == 0) term.t_.TermState = AvatarPatternCount;
  }
  static void CollectPatternByte(TermInterpreter& term, std::uint8_t b) {
    TermEmulatorState& t = term.t_;
    t.Pattern[t.PatternFill++] = b;
    if (t.PatternFill == t.PatternLength) t.TermState = AvatarPatternCount;
  }
  static void RunPattern(TermInterpreter& term, std::uint8_t count) { term.RunPattern(count); }

  // ---- Music ----

  static void PlayCollectedMusicAtCr(TermInterpreter& term, std::uint8_t) {
    if (!term.t_.MusicBuffer.empty()) term.PlayCollectedMusic();
  }
  // A music character into the buffer; a full buffer is played first.
  static void CollectMusic(TermInterpreter& term, std::uint8_t b) {
    MusicText& buffer = term.t_.MusicBuffer;
    if (buffer.length >= MusicBufferSize) term.PlayCollectedMusic();
    buffer.chars[buffer.length++] = static_cast<char>(b);
  }
  // The first byte after the introducer that is not the F or B it may carry.
  static void HandleAsMusic(TermInterpreter& term, std::uint8_t b) { term.Step(Music, b); }

  // ---- The tables ----

  static constexpr Transition GroundTable[] = {
      {Is(HT), TabStop, Ground},          // HT: to the next tab stop
      {Is(FF), FormFeed, Ground},         // FF: back to the start, the document cleared
      {Is(Avatar::RepeatChar), Nothing, RepeatChar},      // ^Y char count: a run of one character
      {Is(Avatar::Command), Nothing, AvatarCommand},  // ^V: an Avatar command
      {Is(ESC), Nothing, Escape},         // ESC: a sequence
      {AnyByte, EmitByte, Ground},        // a character
  };

  // Ground for a caller's ANSI terminal: bytes 22 and 25 are characters.
  static constexpr Transition AnsiGroundTable[] = {
      {Is(HT), TabStop, Ground},          // HT: to the next tab stop
      {Is(FF), FormFeed, Ground},         // FF: back to the start, the document cleared
      {Is(ESC), Nothing, Escape},         // ESC: a sequence
      {AnyByte, EmitByte, Ground},        // a character
  };

  static constexpr Transition EscapeTable[] = {
      {Is(ESC), EmitEsc, Escape},         // ESC ESC: the first is shown as a character
      {Is('['), StartCsi, Csi},           // CSI: control sequence introducer
      {Is(FF), FormFeed, Ground},         // FF: back to the start, the document cleared
      {Is(Avatar::RepeatChar), EmitEsc, RepeatChar},      // ^Y: the ESC shown, then a run
      {Is(Avatar::Command), EmitEsc, AvatarCommand},  // ^V: the ESC shown, then an Avatar command
      {AnyByte, EmitEscAndByte, Ground},  // anything else: both shown as characters
  };
  static constexpr Transition AnsiEscapeTable[] = {
      {Is(ESC), EmitEsc, Escape},         // ESC ESC: the first is shown as a character
      {Is('['), StartCsi, Csi},           // CSI: control sequence introducer
      {Is(FF), FormFeed, Ground},         // FF: back to the start, the document cleared
      {AnyByte, EmitEscAndByte, Ground},  // anything else: both shown as characters
  };

  // A control sequence has the shape parameter bytes (30-3F), intermediate bytes (20-2F), final
  // byte (40-7E); it is read whole, and one this interpreter does not know does nothing.
  static constexpr Transition CsiTable[] = {
      {Is(ESC), Nothing, Escape},                    // ESC: the unfinished sequence dropped, a new one begins
      {Range('0', '9'), CollectDigit, Csi},          // a parameter digit
      {Is(';'), NextParam, Csi},                     // the next parameter
      {Range(':', '?'), PrivateMarker, Csi},         // a private marker, or a sub-parameter
      {Range(0x20, 0x2F), Nothing, CsiIgnore},       // an intermediate byte: no sequence of ours
      {Is('@'), CsiInsertBlanks, Ground},            // ICH: insert blank cells
      {Is('A'), CsiCursorUp, Ground},                // CUU: cursor up
      {Is('B'), CsiCursorDown, Ground},              // CUD: cursor down
      {Is('C'), CsiCursorRight, Ground},             // CUF: cursor forward
      {Is('D'), CsiCursorLeft, Ground},              // CUB: cursor back
      {Is('H'), CsiCursorPosition, Ground},          // CUP: cursor position
      {Is('J'), CsiEraseInDisplay, Ground},          // ED: erase in display
      {Is('K'), CsiEraseInLine, Ground},             // EL: erase in line
      {Is('L'), CsiInsertRows, Ground},              // IL: insert lines
      {Is('M'), CsiDeleteRowsOrMusic, Ground},       // DL: delete lines; ESC[M alone: ANSI music
      {Is('P'), CsiDeleteCells, Ground},             // DCH: delete characters
      {Is('f'), CsiCursorPosition, Ground},          // HVP: horizontal and vertical position
      {Is('m'), CsiSelectGraphicRendition, Ground},  // SGR: select graphic rendition
      {Is('s'), CsiSaveCursor, Ground},              // SCP: save cursor position
      {Is('u'), CsiRestoreCursor, Ground},           // RCP: restore cursor position
      {Is('t'), CsiTrueColor, Ground},               // PabloDraw's 24-bit colour
      {Range(0x40, 0x7E), Nothing, Ground},          // another final: the sequence does nothing
      {AnyByte, Nothing, Ground},                    // not of the shape: the sequence and this byte are dropped
  };
  static constexpr Transition CsiPrivateTable[] = {
      {Is(ESC), Nothing, Escape},              // ESC: the unfinished sequence dropped, a new one begins
      {Range('0', '9'), CollectDigit, CsiPrivate},  // a parameter digit
      {Is(';'), NextParam, CsiPrivate},             // the next parameter
      {Range(0x20, 0x3F), Nothing, CsiIgnore},      // anything more: no mode of ours
      {Is('h'), PrivateModeSet, Ground},            // DECSET: set a private mode
      {Is('l'), PrivateModeReset, Ground},          // DECRST: reset a private mode
      {Range(0x40, 0x7E), Nothing, Ground},         // another final: the sequence does nothing
      {AnyByte, Nothing, Ground},                   // not of the shape: the sequence and this byte are dropped
  };
  static constexpr Transition CsiIgnoreTable[] = {
      {Is(ESC), Nothing, Escape},              // ESC: the unfinished sequence dropped, a new one begins
      {Range(0x20, 0x3F), Nothing, CsiIgnore},  // parameter and intermediate bytes
      {Range(0x40, 0x7E), Nothing, Ground},     // the final: the sequence does nothing
      {AnyByte, Nothing, Ground},               // not of the shape: the sequence and this byte are dropped
  };

  static constexpr Transition RepeatCharTable[] = {
      {AnyByte, KeepRepeatChar, RepeatCount},  // ^Y char
  };
  static constexpr Transition RepeatCountTable[] = {
      {AnyByte, EmitRepeats, Ground},  // ^Y char count: the character count times
  };

  // The ^V commands both Avatar readings share.
  static constexpr Transition AvatarCommandRows[] = {
      {Is(Avatar::SetAttr), Nothing, AvatarAttr},                                            // ^V^A attr: set the attribute
      {Is(Avatar::BlinkOn), AvatarBlink, Ground},                                            // ^V^B: blink on
      {Is(Avatar::CursorUp), AvatarMove<0, -1>, Ground},                                     // ^V^C: cursor up
      {Is(Avatar::CursorDown), AvatarMove<0, 1>, Ground},                                    // ^V^D: cursor down
      {Is(Avatar::CursorLeft), AvatarMove<-1, 0>, Ground},                                   // ^V^E: cursor left
      {Is(Avatar::CursorRight), AvatarMove<1, 0>, Ground},                                   // ^V^F: cursor right
      {Is(Avatar::ClearToRowEnd), AvatarClearToRowEnd, Ground},                              // ^V^G: clear to the row end
      {Is(Avatar::Goto), Nothing, AvatarRow},                                                // ^V^H row col: cursor position
      {Is(Avatar::InsertOn), AvatarInsertOn, Ground},                                        // ^V^I: insert mode on
      {Is(Avatar::ScrollAreaUp), StartAvatarArgs<AvatarPending::ScrollUp, 5>, AvatarArgs},     // ^V^J: scroll an area up
      {Is(Avatar::ScrollAreaDown), StartAvatarArgs<AvatarPending::ScrollDown, 5>, AvatarArgs}, // ^V^K: scroll an area down
      {Is(Avatar::ClearArea), StartAvatarArgs<AvatarPending::ClearArea, 3>, AvatarArgs},       // ^V^L: clear an area
      {Is(Avatar::FillArea), StartAvatarArgs<AvatarPending::FillArea, 4>, AvatarArgs},         // ^V^M: fill an area
      {Is(Avatar::DeleteChar), AvatarDeleteCell, Ground},                                    // ^V^N: delete a character
  };
  // The combined reading: ^V^Y repeats a pattern of its own kind, and a byte that is no command
  // is waited past.
  static constexpr auto AvatarCommandTable = WithRows(AvatarCommandRows, {
      Transition{Is(Avatar::RepeatPattern), StartAvatarArgs<AvatarPending::PatternHead, 1>, AvatarArgs},  // ^V^Y: repeat a pattern
      Transition{AnyByte, Nothing, AvatarCommand},  // not a command: wait for one
  });
  // The Avatar/0+ commands: ^V^Y takes a pattern of n bytes that runs through the interpreter, and
  // a byte that is no command is read as in Ground.
  static constexpr auto AvatarPlusCommandTable = WithRows(AvatarCommandRows, {
      Transition{Is(Avatar::RepeatPattern), Nothing, AvatarPatternLength},  // ^V^Y n: repeat a pattern
      Transition{AnyByte, ReadAsGround, Ground},                            // not a command: read as in Ground
  });

  static constexpr Transition AvatarAttrTable[] = {
      {AnyByte, AvatarSetAttr, Ground},  // ^V^A attr
  };
  static constexpr Transition AvatarPlusAttrTable[] = {
      {Is(DLE), Nothing, AvatarAttrFlipped},  // ^V^A DLE: the attribute follows with bit 7 flipped
      {AnyByte, AvatarSetAttr, Ground},       // ^V^A attr
  };
  static constexpr Transition AvatarAttrFlippedTable[] = {
      {AnyByte, AvatarSetFlippedAttr, Ground},  // ^V^A DLE attr
  };
  static constexpr Transition AvatarPatternLengthTable[] = {
      {AnyByte, KeepPatternLength, AvatarPatternBytes},  // ^V^Y n
  };
  static constexpr Transition AvatarPatternBytesTable[] = {
      {AnyByte, CollectPatternByte, AvatarPatternBytes},  // one of the n pattern bytes
  };
  static constexpr Transition AvatarPatternCountTable[] = {
      {AnyByte, RunPattern, Ground},  // the count: the pattern runs that many times
  };
  static constexpr Transition AvatarRowTable[] = {
      {AnyByte, KeepAvatarRow, AvatarCol},  // ^V^H row
  };
  static constexpr Transition AvatarColTable[] = {
      {AnyByte, AvatarGoto, Ground},  // ^V^H row col
  };
  static constexpr Transition AvatarArgsTable[] = {
      {AnyByte, CollectAvatarArg, AvatarArgs},  // an argument byte; the last one runs the command
  };

  static constexpr Transition MusicStartTable[] = {
      {Is('F'), Nothing, Music},        // ESC[MF: music in the foreground
      {Is('B'), Nothing, Music},        // ESC[MB: music in the background
      {AnyByte, HandleAsMusic, Music},  // the music text itself
  };

  // Music text, read in upper case.
  static constexpr Transition MusicTable[] = {
      {Is(ESC), Nothing, Escape},               // ESC ends the music and starts a sequence
      {Is(SO), Nothing, Ground},                // ^N ends the music
      {Is(CR), PlayCollectedMusicAtCr, Music},  // CR plays what was collected
      {Is(LF), Nothing, Music},                 // LF means nothing
      {OneOf(MusicChars), CollectMusic, Music}, // music text
      {AnyByte, Nothing, Ground},               // anything else ends the music and is dropped
  };
};

namespace {

using Grammar = TermInterpreter::Grammar;

struct StateTable {
  TermStates state;
  std::span<const Transition> rows;
  bool upperCase;  // bytes are converted to upper case (a-z only) before the rows are read
};

// One machine per dialect; every state has its table at its own index.
using Machine = std::array<StateTable, static_cast<std::size_t>(Music) + 1>;

constexpr Machine CombinedMachine = {{
    {Ground, Grammar::GroundTable, false},
    {Escape, Grammar::EscapeTable, false},
    {Csi, Grammar::CsiTable, false},
    {RepeatChar, Grammar::RepeatCharTable, false},
    {RepeatCount, Grammar::RepeatCountTable, false},
    {AvatarCommand, Grammar::AvatarCommandTable, false},
    {AvatarAttr, Grammar::AvatarAttrTable, false},
    {AvatarRow, Grammar::AvatarRowTable, false},
    {AvatarCol, Grammar::AvatarColTable, false},
    {AvatarArgs, Grammar::AvatarArgsTable, false},
    {CsiPrivate, Grammar::CsiPrivateTable, false},
    {CsiIgnore, Grammar::CsiIgnoreTable, false},
    {AvatarAttrFlipped, Grammar::AvatarAttrFlippedTable, false},
    {AvatarPatternLength, Grammar::AvatarPatternLengthTable, false},
    {AvatarPatternBytes, Grammar::AvatarPatternBytesTable, false},
    {AvatarPatternCount, Grammar::AvatarPatternCountTable, false},
    {MusicStart, Grammar::MusicStartTable, false},
    {Music, Grammar::MusicTable, true},
}};

// A caller's ANSI terminal: the combined machine with the Avatar bytes taken as characters (its
// Avatar states are never entered).
constexpr Machine MakeAnsiMachine() {
  Machine m = CombinedMachine;
  m[static_cast<std::size_t>(Ground)].rows = Grammar::AnsiGroundTable;
  m[static_cast<std::size_t>(Escape)].rows = Grammar::AnsiEscapeTable;
  return m;
}
constexpr Machine AnsiMachine = MakeAnsiMachine();

// An Avatar/0+ terminal: the Maximus attribute escape, patterns that run, unknown commands read
// as in Ground.
constexpr Machine MakeAvatarMachine() {
  Machine m = CombinedMachine;
  m[static_cast<std::size_t>(AvatarCommand)].rows = Grammar::AvatarPlusCommandTable;
  m[static_cast<std::size_t>(AvatarAttr)].rows = Grammar::AvatarPlusAttrTable;
  return m;
}
constexpr Machine AvatarMachine = MakeAvatarMachine();

constexpr std::size_t StateCount = std::tuple_size_v<Machine>;

// Every state has its table at its own index, and every table ends with a row for any byte.
constexpr bool MachineIsComplete(const Machine& machine) {
  for (std::size_t i = 0; i < StateCount; ++i) {
    const StateTable& s = machine[i];
    if (static_cast<std::size_t>(s.state) != i || s.rows.empty()) return false;
    const ByteClass& last = s.rows.back().bytes;
    if (!last.set.empty() || last.lo != 0 || last.hi != 255) return false;
  }
  return true;
}
static_assert(MachineIsComplete(CombinedMachine) && MachineIsComplete(AnsiMachine) && MachineIsComplete(AvatarMachine));

constexpr std::size_t RowCount(const Machine& machine) {
  std::size_t n = 0;
  for (const StateTable& s : machine) n += s.rows.size();
  return n;
}
constexpr std::size_t MaxRowCount = std::max({RowCount(CombinedMachine), RowCount(AnsiMachine), RowCount(AvatarMachine)});

// The tables compiled: every state's rows one after the other, and for each state and byte the
// first of its rows that fits.
struct CompiledMachine {
  std::array<Transition, MaxRowCount> rows{};
  std::array<std::array<std::uint8_t, 256>, StateCount> firstRow{};
  std::array<bool, StateCount> upperCase{};
};

constexpr CompiledMachine Compile(const Machine& machine) {
  static_assert(MaxRowCount <= 256, "row numbers are bytes");
  CompiledMachine m;
  std::size_t next = 0;
  for (std::size_t s = 0; s < StateCount; ++s) {
    const std::size_t first = next;
    for (const Transition& row : machine[s].rows) m.rows[next++] = row;
    m.upperCase[s] = machine[s].upperCase;
    for (int b = 0; b < 256; ++b) {
      std::size_t i = first;
      while (!m.rows[i].bytes.Has(static_cast<std::uint8_t>(b))) ++i;
      m.firstRow[s][b] = static_cast<std::uint8_t>(i);
    }
  }
  return m;
}

// By dialect, in the order of TermDialect.
constexpr CompiledMachine Compiled[] = {Compile(CombinedMachine), Compile(AnsiMachine), Compile(AvatarMachine)};

// The lookup gives the first fitting row, as reading the tables would.
constexpr bool LookupMatchesTables(const Machine& machine, const CompiledMachine& compiled) {
  std::size_t first = 0;
  for (std::size_t s = 0; s < StateCount; ++s) {
    for (int b = 0; b < 256; ++b) {
      std::size_t want = 0;
      while (!machine[s].rows[want].bytes.Has(static_cast<std::uint8_t>(b))) ++want;
      if (compiled.firstRow[s][b] != first + want) return false;
    }
    first += machine[s].rows.size();
  }
  return true;
}
// One assertion a machine: compilers bound the steps of one constant evaluation.
static_assert(LookupMatchesTables(CombinedMachine, Compiled[0]));
static_assert(LookupMatchesTables(AnsiMachine, Compiled[1]));
static_assert(LookupMatchesTables(AvatarMachine, Compiled[2]));

// The bytes that Write takes in runs, running their rows' actions directly: those the ground state
// shows as plain characters (rows that emit them and stay, and the writer draws them as
// characters), and those CSI takes as parameter digits and separators (rows that stay in CSI).
// Worked out from the compiled rows when the program starts, since not every build can compare
// function addresses at compile time; before that every byte simply takes the lookup.
struct FastPathBytes {
  std::array<bool, 256> plainInGround{}, csiDigit{}, csiSeparator{};
};

FastPathBytes FindFastPathBytes(const CompiledMachine& compiled) {
  FastPathBytes f;
  const auto rowOf = [&compiled](TermStates s, int b) -> const Transition& {
    return compiled.rows[compiled.firstRow[static_cast<std::size_t>(s)][b]];
  };
  for (int b = 0; b < 256; ++b) {
    const Transition& ground = rowOf(Ground, b);
    f.plainInGround[b] = ground.action == &Grammar::EmitByte && ground.next == Ground && IsCharacter(static_cast<std::uint8_t>(b));
    const Transition& csi = rowOf(Csi, b);
    f.csiDigit[b] = csi.action == &Grammar::CollectDigit && csi.next == Csi;
    f.csiSeparator[b] = csi.action == &Grammar::NextParam && csi.next == Csi;
  }
  return f;
}

// By dialect, in the order of TermDialect.
const FastPathBytes FastPaths[] = {FindFastPathBytes(Compiled[0]), FindFastPathBytes(Compiled[1]),
                                   FindFastPathBytes(Compiled[2])};

}  // namespace

std::uint8_t StartAttrOf(TermDialect dialect) { return dialect == TermDialect::Ansi ? 0x07 : 0x03; }

TermInterpreter::TermInterpreter(Document& doc, TermHooks hooks, SavedCursor saved, TermOptions options)
    : writer_(doc, std::move(hooks.bell), StartAttrOf(options.dialect)),
      music_(hooks.music),
      goOn_(std::move(hooks.goOn)),
      saved_(saved),
      dialect_(options.dialect),
      startAttr_(StartAttrOf(options.dialect)) {
  t_.TermAttr = startAttr_;
  t_.IceColors = options.iceColors;
  writer_.SetLineFeedReturns(options.lineFeedReturns);
}

inline void TermInterpreter::Step(TermStates state, std::uint8_t b) {
  const CompiledMachine& machine = Compiled[static_cast<std::size_t>(dialect_)];
  const std::size_t s = static_cast<std::size_t>(state);
  if (machine.upperCase[s]) b = static_cast<std::uint8_t>(UpperCaseChar(static_cast<char>(b)));
  const Transition& row = machine.rows[machine.firstRow[s][b]];
  t_.TermState = row.next;
  row.action(*this, b);
}

void TermInterpreter::Emit(std::uint8_t b) {
  if (t_.AvatarInsert) writer_.InsertChar(b);
  writer_.Write(b);
}

// Plays the music collected so far (or drops it without a player) and empties the buffer.
void TermInterpreter::PlayCollectedMusic() {
  const std::string music(t_.MusicBuffer.View());
  t_.MusicBuffer.length = 0;
  if (music_) music_->Play(music);
}

void TermInterpreter::Write(std::uint8_t b) {
  Step(t_.TermState, b);
  if (!t_.MusicBuffer.empty() && !InMusic(t_.TermState)) PlayCollectedMusic();
}

// Runs the pattern just read count times through the interpreter, from the ground state. A
// pattern inside a running one runs once, so that nested patterns cannot multiply.
void TermInterpreter::RunPattern(std::uint8_t count) {
  std::uint8_t pattern[AvatarPatternRoom];
  const std::size_t length = t_.PatternLength;
  std::copy(t_.Pattern, t_.Pattern + length, pattern);
  const bool nested = runningPattern_;
  const int times = nested ? std::min<int>(count, 1) : count;
  runningPattern_ = true;
  for (int i = 0; i < times && (!goOn_ || goOn_()); ++i)
    for (std::size_t k = 0; k < length; ++k) Write(pattern[k]);
  runningPattern_ = nested;
}

void TermInterpreter::Write(std::span<const std::uint8_t> bytes) {
  const FastPathBytes& fast = FastPaths[static_cast<std::size_t>(dialect_)];
  const std::uint8_t* p = bytes.data();
  const std::uint8_t* const end = p + bytes.size();
  while (p != end) {
    // The two commonest runs take their rows' actions without looking each byte up: plain
    // characters in the ground state, and parameters in CSI.
    if (t_.TermState == Ground && !t_.AvatarInsert && fast.plainInGround[*p]) {
      p = writer_.WriteChars(p, end, fast.plainInGround);
      if (p == end) break;
    } else if (t_.TermState == Csi) {
      for (; p != end; ++p) {
        if (fast.csiDigit[*p]) Grammar::CollectDigit(*this, *p);
        else if (fast.csiSeparator[*p]) Grammar::NextParam(*this, *p);
        else break;
      }
      if (p == end) break;
    }
    Write(*p++);
  }
}

void TermInterpreter::Write(std::string_view bytes) {
  Write(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

void TermInterpreter::WriteText(std::string_view text) { writer_.WriteText(text); }

void TermInterpreter::Finish() { writer_.Finish(); }
