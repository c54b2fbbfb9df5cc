// The interpreter's grammar: one transition table per state, read top to bottom; a byte takes
// the first row of its state that fits. The next state is entered before the row's action runs,
// so an action may choose another (the music introducer, the end of Avatar arguments). What the
// commands do to the window is in term_commands.cpp.
#include "screenfile/interpreter.h"

#include <algorithm>
#include <span>
#include <string>
#include <string_view>

#include "editor/state.h"
#include "platform/base/text.h"
#include "platform/toolkit/window.h"
#include "screenfile/music.h"
#include "screenfile/screen_primitives.h"
#include "screenfile/term_commands.h"

namespace {

using enum TermStates;

constexpr std::uint8_t HT = 9, LF = 10, FF = 12, CR = 13, SO = 14, SYN = 22, EM = 25, ESC = 27;

// The characters music text may hold, after conversion to upper case.
constexpr std::string_view MusicChars = " #+-.0123456789<>ABCDEFGLNOPST";

TermEmulatorState& Term() { return State->Term; }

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

using Action = void (*)(std::uint8_t b);
constexpr Action Nothing = nullptr;

struct Transition {
  ByteClass bytes;
  Action action;
  TermStates next;
};

void Step(TermStates state, std::uint8_t b);

// ---- Parameters ----

// Parameter slot n as read.
int Arg(int n) { return Term().TermParams[n]; }
// Parameter slot n, or the default when it is 0.
int ArgOr(int n, int fallback) { return Arg(n) != 0 ? Arg(n) : fallback; }

// Every ^V command but ^V^I and ^V^Y ends Avatar insert mode.
void AvatarInsertOff() { Term().AvatarInsert = false; }

// ---- Ground and Escape: characters, and the ESC a sequence did not follow shown as one ----

void EmitByte(std::uint8_t b) { Emit(b); }
void TabStop(std::uint8_t) { Tab(); }
void FormFeed(std::uint8_t) { TermReset(); }
void EmitEsc(std::uint8_t) { Emit(ESC); }
void EmitEscAndByte(std::uint8_t b) {
  Emit(ESC);
  Emit(b);
}
// ESC [: the parameters start empty in slot 1.
void StartCsi(std::uint8_t) {
  TermEmulatorState& t = Term();
  t.ParamIndex = 1;
  std::fill(t.TermParams + 1, t.TermParams + 1 + CsiParamSlots, 0);
}

// ---- CSI ----

// An ESC inside CSI: the unfinished sequence is shown as text; its parameters are lost.
void ShowUnfinishedCsi(std::uint8_t) {
  Emit(ESC);
  Emit('[');
}
// A digit onto the parameter being read, which keeps its value modulo 256.
void CollectDigit(std::uint8_t b) {
  std::uint8_t& slot = Term().TermParams[Term().ParamIndex];
  slot = static_cast<std::uint8_t>((slot * 10 + (b - '0')) % 256);
}
// ";": the next parameter; an eleventh and later ones pile into the tenth slot.
void NextParam(std::uint8_t) {
  if (Term().ParamIndex < CsiParamSlots) ++Term().ParamIndex;
}

// The CSI finals, each with its parameters and their defaults.
void CsiInsertBlanks(std::uint8_t) { InsertBlanks(ArgOr(1, 1)); }
void CsiCursorUp(std::uint8_t) { MoveCursorBy(0, -ArgOr(1, 1)); }
void CsiCursorDown(std::uint8_t) { MoveCursorBy(0, ArgOr(1, 1)); }
void CsiCursorRight(std::uint8_t) { MoveCursorBy(ArgOr(1, 1), 0); }
void CsiCursorLeft(std::uint8_t) { MoveCursorBy(-ArgOr(1, 1), 0); }
void CsiCursorPosition(std::uint8_t) { MoveCursorTo(ArgOr(2, 1), ArgOr(1, 1)); }
void CsiEraseInDisplay(std::uint8_t) { EraseInDisplay(Arg(1)); }
void CsiEraseInLine(std::uint8_t) { EraseInLine(Arg(1)); }
void CsiInsertRows(std::uint8_t) { InsertRows(ArgOr(1, 1)); }
void CsiDeleteCells(std::uint8_t) { DeleteCells(ArgOr(1, 1)); }
void CsiSaveCursor(std::uint8_t) { SaveCursorPosition(); }
void CsiRestoreCursor(std::uint8_t) { RestoreCursorPosition(); }

// ESC[M and ESC[0M introduce music; any other parameter deletes rows.
void CsiDeleteRowsOrMusic(std::uint8_t) {
  TermEmulatorState& t = Term();
  if (t.ParamIndex == 1 && Arg(1) == 0) {
    t.MusicBuffer.length = 0;
    t.TermState = MusicStart;
  } else {
    DeleteRows(ArgOr(1, 1));
  }
}

// SGR: every parameter in turn on TermAttr, which then becomes the output attribute.
void CsiSelectGraphicRendition(std::uint8_t) {
  TermEmulatorState& t = Term();
  for (int i = 1; i <= t.ParamIndex; ++i) t.TermAttr = ApplySgr(t.TermAttr, t.TermParams[i]);
  SetOutputAttr(t.TermAttr);
}

// ---- ^Y char count: a run of one character ----

void KeepRepeatChar(std::uint8_t b) { Term().TermParams[1] = b; }
void EmitRepeats(std::uint8_t count) {
  for (int i = 0; i < count; ++i) Emit(Term().TermParams[1]);
}

// ---- Avatar ^V commands; ^V^A attr and ^V^H row col take their bytes in states of their own ----

void AvatarBlink(std::uint8_t) {
  Term().TermAttr |= 0x80;
  SetOutputAttr(Term().TermAttr);
  AvatarInsertOff();
}
template <int Cols, int Rows>
void AvatarMove(std::uint8_t) {
  MoveCursorBy(Cols, Rows);
  AvatarInsertOff();
}
void AvatarClearToRowEnd(std::uint8_t) {
  ClearToRowEnd();
  AvatarInsertOff();
}
void AvatarInsertOn(std::uint8_t) { Term().AvatarInsert = true; }
void AvatarDeleteCell(std::uint8_t) {
  DeleteCellAt(WhereX(), WhereY());
  AvatarInsertOff();
}
void AvatarSetAttr(std::uint8_t b) {
  Term().TermAttr = b;
  SetOutputAttr(b);
  AvatarInsertOff();
}
void KeepAvatarRow(std::uint8_t b) { Term().TermParams[1] = b; }
void AvatarGoto(std::uint8_t col) {
  MoveCursorTo(col, Arg(1));
  AvatarInsertOff();
}

// A multi-byte command: its arguments are collected from slot 1 on. Only the pattern leaves
// Avatar insert mode as it is.
template <AvatarPending Command, int Bytes>
void StartAvatarArgs(std::uint8_t) {
  TermEmulatorState& t = Term();
  if (Command != AvatarPending::PatternHead) AvatarInsertOff();
  t.ParamIndex = 1;
  t.Pending = Command;
  t.ArgsLeft = Bytes;
}

// The pending command with all its arguments in; last is the byte that completed them.
void FinishAvatarCommand(std::uint8_t last) {
  TermEmulatorState& t = Term();
  const AvatarPending command = t.Pending;
  t.Pending = AvatarPending::None;
  switch (command) {
    case AvatarPending::ScrollUp:  // ^V^J lines top left bottom right
      ScrollUpRegion(Arg(3), Arg(2), Arg(5), Arg(4), Arg(1));
      break;
    case AvatarPending::ScrollDown:  // ^V^K lines top left bottom right
      ScrollDownRegion(Arg(3), Arg(2), Arg(5), Arg(4), Arg(1));
      break;
    case AvatarPending::ClearArea:  // ^V^L attribute lines columns
      FillAreaAtCursor(t.TermParams[1], Arg(2), Arg(3), ' ');
      break;
    case AvatarPending::FillArea:  // ^V^M attribute character lines columns
      FillAreaAtCursor(t.TermParams[1], Arg(3), Arg(4), t.TermParams[2]);
      break;
    case AvatarPending::PatternHead:  // ^V^Y n: n + 1 pattern bytes and the count follow
      t.ArgsLeft = static_cast<std::uint16_t>(Arg(1) + 2);
      t.Pending = AvatarPending::PatternBody;
      t.TermState = AvatarArgs;
      break;
    case AvatarPending::PatternBody: {
      // Slots 2 to n + 2; of a pattern longer than the slots hold, the part that fits.
      const int length = std::min(Arg(1) + 1, TermParamSlots - 2);
      RepeatPattern(std::string_view(reinterpret_cast<const char*>(t.TermParams + 2), length), last);
      break;
    }
    case AvatarPending::None:
      break;
  }
}

// One argument byte into the next slot (the last slot takes all beyond it); the last one due
// runs the command.
void CollectAvatarArg(std::uint8_t b) {
  TermEmulatorState& t = Term();
  t.TermParams[t.ParamIndex] = b;
  if (t.ParamIndex < TermParamSlots) ++t.ParamIndex;
  if (t.ArgsLeft > 0) --t.ArgsLeft;
  if (t.ArgsLeft > 0) return;
  t.TermState = Ground;
  FinishAvatarCommand(b);
}

// ---- Music ----

// Plays the music collected so far and empties the buffer.
void PlayCollectedMusic() {
  MusicText& buffer = Term().MusicBuffer;
  const std::string music(buffer.View());
  buffer.length = 0;
  PlayMusic(music);
}
void PlayCollectedMusicAtCr(std::uint8_t) {
  if (!Term().MusicBuffer.empty()) PlayCollectedMusic();
}
// A music character into the buffer; a full buffer is played first.
void CollectMusic(std::uint8_t b) {
  MusicText& buffer = Term().MusicBuffer;
  if (buffer.length >= MusicBufferSize) PlayCollectedMusic();
  buffer.chars[buffer.length++] = static_cast<char>(b);
}
// The first byte after the introducer that is not the F or B it may carry.
void HandleAsMusic(std::uint8_t b) { Step(Music, b); }

// ---- The tables ----

constexpr Transition GroundTable[] = {
    {Is(HT), TabStop, Ground},         // HT: to the next tab stop
    {Is(FF), FormFeed, Ground},        // FF: TermReset
    {Is(EM), Nothing, RepeatChar},     // ^Y char count: a run of one character
    {Is(SYN), Nothing, AvatarCommand}, // ^V: an Avatar command
    {Is(ESC), Nothing, Escape},        // ESC: a sequence
    {AnyByte, EmitByte, Ground},       // a character
};

constexpr Transition EscapeTable[] = {
    {Is(ESC), EmitEsc, Escape},               // ESC ESC: the first is shown as a character
    {Is('['), StartCsi, Csi},                 // CSI: control sequence introducer
    {Is(FF), FormFeed, Ground},               // FF: TermReset
    {Is(EM), EmitEsc, RepeatChar},            // ^Y: the ESC shown, then a run
    {Is(SYN), EmitEsc, AvatarCommand},        // ^V: the ESC shown, then an Avatar command
    {AnyByte, EmitEscAndByte, Ground},        // anything else: both shown as characters
};

constexpr Transition CsiTable[] = {
    {Is(ESC), ShowUnfinishedCsi, Escape},     // ESC: the unfinished sequence shown as text
    {Range('0', '9'), CollectDigit, Csi},     // a parameter digit
    {Is(';'), NextParam, Csi},                // the next parameter
    {Is('@'), CsiInsertBlanks, Ground},       // ICH: insert blank cells
    {Is('A'), CsiCursorUp, Ground},           // CUU: cursor up
    {Is('B'), CsiCursorDown, Ground},         // CUD: cursor down
    {Is('C'), CsiCursorRight, Ground},        // CUF: cursor forward
    {Is('D'), CsiCursorLeft, Ground},         // CUB: cursor back
    {Is('H'), CsiCursorPosition, Ground},     // CUP: cursor position
    {Is('J'), CsiEraseInDisplay, Ground},     // ED: erase in display
    {Is('K'), CsiEraseInLine, Ground},        // EL: erase in line
    {Is('L'), CsiInsertRows, Ground},         // IL: insert lines
    {Is('M'), CsiDeleteRowsOrMusic, Ground},  // DL: delete lines; ESC[M alone: ANSI music
    {Is('P'), CsiDeleteCells, Ground},        // DCH: delete characters
    {Is('f'), CsiCursorPosition, Ground},     // HVP: horizontal and vertical position
    {Is('m'), CsiSelectGraphicRendition, Ground},  // SGR: select graphic rendition
    {Is('s'), CsiSaveCursor, Ground},         // SCP: save cursor position
    {Is('u'), CsiRestoreCursor, Ground},      // RCP: restore cursor position
    {AnyByte, Nothing, Ground},               // not a final: the sequence and this byte are dropped
};

constexpr Transition RepeatCharTable[] = {
    {AnyByte, KeepRepeatChar, RepeatCount},  // ^Y char
};
constexpr Transition RepeatCountTable[] = {
    {AnyByte, EmitRepeats, Ground},  // ^Y char count: the character count times
};

constexpr Transition AvatarCommandTable[] = {
    {Is(1), Nothing, AvatarAttr},                                     // ^V^A attr: set the attribute
    {Is(2), AvatarBlink, Ground},                                     // ^V^B: blink on
    {Is(3), AvatarMove<0, -1>, Ground},                               // ^V^C: cursor up
    {Is(4), AvatarMove<0, 1>, Ground},                                // ^V^D: cursor down
    {Is(5), AvatarMove<-1, 0>, Ground},                               // ^V^E: cursor left
    {Is(6), AvatarMove<1, 0>, Ground},                                // ^V^F: cursor right
    {Is(7), AvatarClearToRowEnd, Ground},                             // ^V^G: clear to the row end
    {Is(8), Nothing, AvatarRow},                                      // ^V^H row col: cursor position
    {Is(9), AvatarInsertOn, Ground},                                  // ^V^I: insert mode on
    {Is(10), StartAvatarArgs<AvatarPending::ScrollUp, 5>, AvatarArgs},    // ^V^J: scroll an area up
    {Is(11), StartAvatarArgs<AvatarPending::ScrollDown, 5>, AvatarArgs},  // ^V^K: scroll an area down
    {Is(12), StartAvatarArgs<AvatarPending::ClearArea, 3>, AvatarArgs},   // ^V^L: clear an area
    {Is(13), StartAvatarArgs<AvatarPending::FillArea, 4>, AvatarArgs},    // ^V^M: fill an area
    {Is(14), AvatarDeleteCell, Ground},                               // ^V^N: delete a character
    {Is(25), StartAvatarArgs<AvatarPending::PatternHead, 1>, AvatarArgs},  // ^V^Y: repeat a pattern
    {AnyByte, Nothing, AvatarCommand},                                // not a command: wait for one
};

constexpr Transition AvatarAttrTable[] = {
    {AnyByte, AvatarSetAttr, Ground},  // ^V^A attr
};
constexpr Transition AvatarRowTable[] = {
    {AnyByte, KeepAvatarRow, AvatarCol},  // ^V^H row
};
constexpr Transition AvatarColTable[] = {
    {AnyByte, AvatarGoto, Ground},  // ^V^H row col
};
constexpr Transition AvatarArgsTable[] = {
    {AnyByte, CollectAvatarArg, AvatarArgs},  // an argument byte; the last one runs the command
};

constexpr Transition MusicStartTable[] = {
    {Is('F'), Nothing, Music},       // ESC[MF: music in the foreground
    {Is('B'), Nothing, Music},       // ESC[MB: music in the background
    {AnyByte, HandleAsMusic, Music}, // the music text itself
};

// Music text, read in upper case.
constexpr Transition MusicTable[] = {
    {Is(ESC), Nothing, Escape},                    // ESC ends the music and starts a sequence
    {Is(SO), Nothing, Ground},                     // ^N ends the music
    {Is(CR), PlayCollectedMusicAtCr, Music},       // CR plays what was collected
    {Is(LF), Nothing, Music},                      // LF means nothing
    {OneOf(MusicChars), CollectMusic, Music},      // music text
    {AnyByte, Nothing, Ground},                    // anything else ends the music and is dropped
};

struct StateTable {
  TermStates state;
  std::span<const Transition> rows;
  bool upperCase;  // bytes are converted to upper case (a-z only) before the rows are read
};

constexpr StateTable Machine[] = {
    {Ground, GroundTable, false},
    {Escape, EscapeTable, false},
    {Csi, CsiTable, false},
    {RepeatChar, RepeatCharTable, false},
    {RepeatCount, RepeatCountTable, false},
    {AvatarCommand, AvatarCommandTable, false},
    {AvatarAttr, AvatarAttrTable, false},
    {AvatarRow, AvatarRowTable, false},
    {AvatarCol, AvatarColTable, false},
    {AvatarArgs, AvatarArgsTable, false},
    {MusicStart, MusicStartTable, false},
    {Music, MusicTable, true},
};

// Every state has its table at its own index, and every table ends with a row for any byte.
constexpr bool MachineIsComplete() {
  for (std::size_t i = 0; i < std::size(Machine); ++i) {
    const StateTable& s = Machine[i];
    if (static_cast<std::size_t>(s.state) != i || s.rows.empty()) return false;
    const ByteClass& last = s.rows.back().bytes;
    if (!last.set.empty() || last.lo != 0 || last.hi != 255) return false;
  }
  return std::size(Machine) == static_cast<std::size_t>(Music) + 1;
}
static_assert(MachineIsComplete());

// Takes one byte in the given state: the first row that fits sets the next state and acts.
void Step(TermStates state, std::uint8_t b) {
  const StateTable& table = Machine[static_cast<std::size_t>(state)];
  if (table.upperCase) b = static_cast<std::uint8_t>(UpperCaseChar(static_cast<char>(b)));
  for (const Transition& row : table.rows) {
    if (!row.bytes.Has(b)) continue;
    Term().TermState = row.next;
    if (row.action) row.action(b);
    return;
  }
}

bool InMusic(TermStates s) { return s == MusicStart || s == Music; }

}  // namespace

void TermEmulator(std::uint8_t b) {
  Step(Term().TermState, b);
  if (!InMusic(Term().TermState) && !Term().MusicBuffer.empty()) PlayCollectedMusic();
}

void TermReset() {
  TermEmulatorState& t = Term();
  t.TermState = Ground;
  t.TermAttr = 3;
  SetOutputAttr(3);
  ClrScr();
  t.AvatarInsert = false;
}

void ResetTermEmulator() {
  TermEmulatorState& t = Term();
  const std::uint8_t savedCol = t.SavedCol, savedRow = t.SavedRow;
  t = TermEmulatorState{};
  t.SavedCol = savedCol;
  t.SavedRow = savedRow;
}

std::uint8_t TermCurrentAttr() { return OutputAttr(); }
