// The grammar: one transition table per state, read top to bottom; a byte takes the first row of
// its state that fits. The next state is entered before the row's action runs, so an action may
// choose another (the music introducer, the end of Avatar arguments). The tables are compiled
// into a lookup of the first fitting row for each state and byte. What the events do to a
// drawing is the screen layer's matter (interpreter.cpp).
#include "screenfile/term_parser.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "platform/base/teletype.h"
#include "platform/base/text.h"
#include "screenfile/avatar_codes.h"

namespace {

using enum TermStates;

constexpr std::uint8_t HT = 9, FF = 12, SO = 14, DLE = 16, ESC = 27;
using Teletype::Bel, Teletype::Bs, Teletype::Lf, Teletype::Cr;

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

using Action = void (*)(TermParser& parser, std::uint8_t b);
// The action of a row that only changes the state.
void Nothing(TermParser&, std::uint8_t) {}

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

}  // namespace

struct TermParser::Grammar {
  static TermParserState& P(TermParser& parser) { return parser.p_; }
  static TermEvents& Events(TermParser& parser) { return parser.events_; }

  // ---- Ground and Escape: characters and controls, and the ESC a sequence did not follow ----

  static void Print(TermParser& parser, std::uint8_t b) { Events(parser).Text(std::span<const std::uint8_t>(&b, 1)); }
  static void ReportControl(TermParser& parser, std::uint8_t b) { Events(parser).Control(b); }
  static void PrintEsc(TermParser& parser, std::uint8_t) { Print(parser, ESC); }
  // ESC and a byte that starts nothing: both shown, the byte acting if it is a teletype control.
  static void PrintEscAndByte(TermParser& parser, std::uint8_t b) {
    Print(parser, ESC);
    if (IsTeletypeControl(b)) ReportControl(parser, b);
    else Print(parser, b);
  }
  // ESC [: one parameter, empty; no marker, no intermediates.
  static void StartCsi(TermParser& parser, std::uint8_t) {
    TermParserState& p = P(parser);
    p.paramCount = 1;
    p.params[0] = 0;
    p.subParams = 0;
    p.leader = 0;
    p.intermediateCount = 0;
  }

  // ---- CSI ----

  // A private marker (< = > ?) opening the parameters: "?" starts a private mode, the others a
  // sequence of no known shape. Anywhere later a marker makes the sequence one of no known shape.
  static void PrivateMarker(TermParser& parser, std::uint8_t b) {
    TermParserState& p = P(parser);
    const bool opening = p.paramCount == 1 && p.params[0] == 0;
    if (opening && b == '?') {
      p.leader = b;
      p.state = CsiPrivate;
    } else {
      p.state = CsiIgnore;
    }
  }
  // A parameter's value with one more digit; it stops growing at the cap.
  static int WithDigit(int value, std::uint8_t digit) { return std::min(value * 10 + (digit - '0'), CsiParamCap); }
  // A digit onto the parameter being read.
  static void CollectDigit(TermParser& parser, std::uint8_t b) {
    int& slot = P(parser).params[P(parser).paramCount - 1];
    slot = WithDigit(slot, b);
  }
  // ";": the next parameter, empty; an eleventh and later ones pile into the tenth.
  static void NextParam(TermParser& parser, std::uint8_t) {
    TermParserState& p = P(parser);
    if (p.paramCount < CsiParamSlots) p.params[p.paramCount++] = 0;
  }
  // ":": the next parameter, a sub-parameter of the one before (as in 38:2::R:G:B).
  static void NextSubParam(TermParser& parser, std::uint8_t b) {
    NextParam(parser, b);
    TermParserState& p = P(parser);
    p.subParams = static_cast<std::uint16_t>(p.subParams | 1u << (p.paramCount - 1));
  }
  // An intermediate byte; those past the room are dropped.
  static void CollectIntermediate(TermParser& parser, std::uint8_t b) {
    TermParserState& p = P(parser);
    if (p.intermediateCount < CsiIntermediateSlots) p.intermediates[p.intermediateCount++] = b;
  }
  // The final byte: the sequence is read whole.
  static void DispatchCsi(TermParser& parser, std::uint8_t final) {
    const TermParserState& p = P(parser);
    Events(parser).Csi(CsiEvent{std::span<const int>(p.params, p.paramCount), p.leader,
                                  std::span<const std::uint8_t>(p.intermediates, p.intermediateCount), final,
                                  p.subParams});
  }
  // ESC[M and ESC[0M introduce music; with any other parameters M is a sequence like the others.
  static void DispatchCsiOrMusic(TermParser& parser, std::uint8_t final) {
    TermParserState& p = P(parser);
    if (p.paramCount == 1 && p.params[0] == 0) {
      p.music.length = 0;
      p.state = MusicStart;
    } else {
      DispatchCsi(parser, final);
    }
  }

  // ---- ^Y char count: a run of one character ----

  static void KeepRepeatChar(TermParser& parser, std::uint8_t b) { P(parser).args[1] = b; }
  static void ReportRepeat(TermParser& parser, std::uint8_t count) {
    TermParserState& p = P(parser);
    p.args[2] = count;
    Events(parser).Avatar(AvatarEvent{Avatar::RepeatChar, std::span<const std::uint8_t>(p.args + 1, 2), true});
  }

  // ---- Avatar ^V commands ----

  // A command with the argument bytes in slots 1 to count.
  static void ReportAvatar(TermParser& parser, std::uint8_t command, int count) {
    Events(parser).Avatar(AvatarEvent{command, std::span<const std::uint8_t>(P(parser).args + 1, count), false});
  }
  static void ReportAvatarCommand(TermParser& parser, std::uint8_t command) { ReportAvatar(parser, command, 0); }
  static void ReportAttr(TermParser& parser, std::uint8_t b) {
    P(parser).args[1] = b;
    ReportAvatar(parser, Avatar::SetAttr, 1);
  }
  // ^V^A DLE x, as Maximus writes every attribute: x with bit 7 flipped.
  static void ReportFlippedAttr(TermParser& parser, std::uint8_t b) { ReportAttr(parser, static_cast<std::uint8_t>(b ^ 0x80)); }
  // A byte after ^V that is no command: the command ends and the byte is read as in Ground.
  static void ReadAsGround(TermParser& parser, std::uint8_t b) { parser.Step(Ground, b); }
  static void KeepAvatarRow(TermParser& parser, std::uint8_t b) { P(parser).args[1] = b; }
  static void ReportGoto(TermParser& parser, std::uint8_t col) {
    P(parser).args[2] = col;
    ReportAvatar(parser, Avatar::Goto, 2);
  }

  // A multi-byte command: its arguments are collected from slot 1 on.
  template <std::uint8_t Command, int Bytes>
  static void StartAvatarArgs(TermParser& parser, std::uint8_t) {
    TermParserState& p = P(parser);
    p.argIndex = 1;
    p.pendingCommand = Command;
    p.patternBody = false;
    p.argsLeft = Bytes;
  }

  // The pending command with all its arguments in; last is the byte that completed them.
  static void FinishAvatarCommand(TermParser& parser, std::uint8_t last) {
    TermParserState& p = P(parser);
    if (p.pendingCommand != Avatar::RepeatPattern) {
      ReportAvatar(parser, p.pendingCommand, p.argIndex - 1);
    } else if (!p.patternBody) {  // ^V^Y n: n + 1 pattern bytes and the count follow
      p.argsLeft = static_cast<std::uint16_t>(p.args[1] + 2);
      p.patternBody = true;
      p.state = AvatarArgs;
    } else {
      // Slots 2 to n + 2 and the count; of a pattern longer than the slots hold, the part that fits.
      const int length = std::min(p.args[1] + 1, AvatarArgSlots - 2);
      std::uint8_t pattern[AvatarArgSlots];
      std::copy(p.args + 2, p.args + 2 + length, pattern);
      pattern[length] = last;
      Events(parser).Avatar(AvatarEvent{Avatar::RepeatPattern, std::span<const std::uint8_t>(pattern, length + 1), false});
    }
  }

  // One argument byte into the next slot (the last slot takes all beyond it); the last one due
  // runs the command.
  static void CollectAvatarArg(TermParser& parser, std::uint8_t b) {
    TermParserState& p = P(parser);
    p.args[p.argIndex] = b;
    if (p.argIndex < AvatarArgSlots) ++p.argIndex;
    if (p.argsLeft > 0) --p.argsLeft;
    if (p.argsLeft > 0) return;
    p.state = Ground;
    FinishAvatarCommand(parser, b);
  }

  // ---- Avatar/0+ patterns: ^V^Y n, n bytes, count: the n bytes run count times ----

  static void KeepPatternLength(TermParser& parser, std::uint8_t n) {
    TermParserState& p = P(parser);
    p.patternLength = n;
    p.patternFill = 0;
    if (n == 0) p.state = AvatarPatternCount;
  }
  static void CollectPatternByte(TermParser& parser, std::uint8_t b) {
    TermParserState& p = P(parser);
    p.pattern[p.patternFill++] = b;
    if (p.patternFill == p.patternLength) p.state = AvatarPatternCount;
  }
  static void ReportPattern(TermParser& parser, std::uint8_t count) {
    TermParserState& p = P(parser);
    p.pattern[p.patternLength] = count;
    Events(parser).Avatar(AvatarEvent{Avatar::RepeatPattern, std::span<const std::uint8_t>(p.pattern, p.patternLength + 1), false});
  }

  // ---- Music ----

  // The music collected so far reported, and the buffer emptied.
  static void ReportMusic(TermParser& parser) {
    MusicText& music = P(parser).music;
    char text[MusicBufferSize];
    const std::size_t length = music.length;
    std::copy(music.chars, music.chars + length, text);
    music.length = 0;
    Events(parser).Music(std::string_view(text, length));
  }
  static void ReportMusicAtCr(TermParser& parser, std::uint8_t) {
    if (!P(parser).music.empty()) ReportMusic(parser);
  }
  // A music character into the buffer; a full buffer is reported first.
  static void CollectMusic(TermParser& parser, std::uint8_t b) {
    MusicText& music = P(parser).music;
    if (music.length >= MusicBufferSize) ReportMusic(parser);
    music.chars[music.length++] = static_cast<char>(b);
  }
  // The first byte after the introducer that is not the F or B it may carry.
  static void HandleAsMusic(TermParser& parser, std::uint8_t b) { parser.Step(Music, b); }

  // ---- The tables ----

  static constexpr Transition GroundTable[] = {
      {Is(Bel), ReportControl, Ground},     // BEL: the bell
      {Is(Bs), ReportControl, Ground},      // BS: one column left
      {Is(HT), ReportControl, Ground},      // HT: to the next tab stop
      {Is(Lf), ReportControl, Ground},      // LF: a new line
      {Is(FF), ReportControl, Ground},      // FF: back to the start, the document cleared
      {Is(Cr), ReportControl, Ground},      // CR: the first column
      {Is(Avatar::RepeatChar), Nothing, RepeatChar},  // ^Y char count: a run of one character
      {Is(Avatar::Command), Nothing, AvatarCommand},  // ^V: an Avatar command
      {Is(ESC), Nothing, Escape},           // ESC: a sequence
      {AnyByte, Print, Ground},             // a character
  };

  // Ground for a caller's ANSI terminal: bytes 22 and 25 are characters.
  static constexpr Transition AnsiGroundTable[] = {
      {Is(Bel), ReportControl, Ground},     // BEL: the bell
      {Is(Bs), ReportControl, Ground},      // BS: one column left
      {Is(HT), ReportControl, Ground},      // HT: to the next tab stop
      {Is(Lf), ReportControl, Ground},      // LF: a new line
      {Is(FF), ReportControl, Ground},      // FF: back to the start, the document cleared
      {Is(Cr), ReportControl, Ground},      // CR: the first column
      {Is(ESC), Nothing, Escape},           // ESC: a sequence
      {AnyByte, Print, Ground},             // a character
  };

  static constexpr Transition EscapeTable[] = {
      {Is(ESC), PrintEsc, Escape},          // ESC ESC: the first is shown as a character
      {Is('['), StartCsi, Csi},             // CSI: control sequence introducer
      {Is(FF), ReportControl, Ground},      // FF: back to the start, the document cleared
      {Is(Avatar::RepeatChar), PrintEsc, RepeatChar},  // ^Y: the ESC shown, then a run
      {Is(Avatar::Command), PrintEsc, AvatarCommand},  // ^V: the ESC shown, then an Avatar command
      {AnyByte, PrintEscAndByte, Ground},   // anything else: both shown
  };
  static constexpr Transition AnsiEscapeTable[] = {
      {Is(ESC), PrintEsc, Escape},          // ESC ESC: the first is shown as a character
      {Is('['), StartCsi, Csi},             // CSI: control sequence introducer
      {Is(FF), ReportControl, Ground},      // FF: back to the start, the document cleared
      {AnyByte, PrintEscAndByte, Ground},   // anything else: both shown
  };

  // A control sequence has the shape parameter bytes (30-3F), intermediate bytes (20-2F), final
  // byte (40-7E); it is read whole and reported at its final byte.
  static constexpr Transition CsiTable[] = {
      {Is(ESC), Nothing, Escape},                       // ESC: the unfinished sequence dropped, a new one begins
      {Range('0', '9'), CollectDigit, Csi},             // a parameter digit
      {Is(';'), NextParam, Csi},                        // the next parameter
      {Is(':'), NextSubParam, Csi},                     // a sub-parameter
      {Range(';', '?'), PrivateMarker, Csi},            // a private marker
      {Range(0x20, 0x2F), CollectIntermediate, CsiIntermediate},  // an intermediate byte
      {Is('M'), DispatchCsiOrMusic, Ground},            // ESC[M alone: ANSI music
      {Range(0x40, 0x7E), DispatchCsi, Ground},         // the final
      {AnyByte, Nothing, Ground},                       // not of the shape: the sequence and this byte are dropped
  };
  static constexpr Transition CsiPrivateTable[] = {
      {Is(ESC), Nothing, Escape},                  // ESC: the unfinished sequence dropped, a new one begins
      {Range('0', '9'), CollectDigit, CsiPrivate},  // a parameter digit
      {Is(';'), NextParam, CsiPrivate},             // the next parameter
      {Range(0x20, 0x3F), Nothing, CsiIgnore},      // anything more: no private mode's shape
      {Range(0x40, 0x7E), DispatchCsi, Ground},     // the final
      {AnyByte, Nothing, Ground},                   // not of the shape: the sequence and this byte are dropped
  };
  static constexpr Transition CsiIntermediateTable[] = {
      {Is(ESC), Nothing, Escape},                                 // ESC: the unfinished sequence dropped, a new one begins
      {Range(0x20, 0x2F), CollectIntermediate, CsiIntermediate},  // another intermediate byte
      {Range(0x30, 0x3F), Nothing, CsiIgnore},                    // a parameter byte after them: not of the shape
      {Range(0x40, 0x7E), DispatchCsi, Ground},                   // the final
      {AnyByte, Nothing, Ground},                                 // not of the shape: the sequence and this byte are dropped
  };
  static constexpr Transition CsiIgnoreTable[] = {
      {Is(ESC), Nothing, Escape},               // ESC: the unfinished sequence dropped, a new one begins
      {Range(0x20, 0x3F), Nothing, CsiIgnore},  // parameter and intermediate bytes
      {Range(0x40, 0x7E), Nothing, Ground},     // the final: the sequence does nothing
      {AnyByte, Nothing, Ground},               // not of the shape: the sequence and this byte are dropped
  };

  static constexpr Transition RepeatCharTable[] = {
      {AnyByte, KeepRepeatChar, RepeatCount},  // ^Y char
  };
  static constexpr Transition RepeatCountTable[] = {
      {AnyByte, ReportRepeat, Ground},  // ^Y char count: the character count times
  };

  // The ^V commands both Avatar readings share.
  static constexpr Transition AvatarCommandRows[] = {
      {Is(Avatar::SetAttr), Nothing, AvatarAttr},                                          // ^V^A attr: set the attribute
      {Is(Avatar::BlinkOn), ReportAvatarCommand, Ground},                                  // ^V^B: blink on
      {Is(Avatar::CursorUp), ReportAvatarCommand, Ground},                                 // ^V^C: cursor up
      {Is(Avatar::CursorDown), ReportAvatarCommand, Ground},                               // ^V^D: cursor down
      {Is(Avatar::CursorLeft), ReportAvatarCommand, Ground},                               // ^V^E: cursor left
      {Is(Avatar::CursorRight), ReportAvatarCommand, Ground},                              // ^V^F: cursor right
      {Is(Avatar::ClearToRowEnd), ReportAvatarCommand, Ground},                            // ^V^G: clear to the row end
      {Is(Avatar::Goto), Nothing, AvatarRow},                                              // ^V^H row col: cursor position
      {Is(Avatar::InsertOn), ReportAvatarCommand, Ground},                                 // ^V^I: insert mode on
      {Is(Avatar::ScrollAreaUp), StartAvatarArgs<Avatar::ScrollAreaUp, 5>, AvatarArgs},      // ^V^J: scroll an area up
      {Is(Avatar::ScrollAreaDown), StartAvatarArgs<Avatar::ScrollAreaDown, 5>, AvatarArgs},  // ^V^K: scroll an area down
      {Is(Avatar::ClearArea), StartAvatarArgs<Avatar::ClearArea, 3>, AvatarArgs},            // ^V^L: clear an area
      {Is(Avatar::FillArea), StartAvatarArgs<Avatar::FillArea, 4>, AvatarArgs},              // ^V^M: fill an area
      {Is(Avatar::DeleteChar), ReportAvatarCommand, Ground},                               // ^V^N: delete a character
  };
  // The combined reading: ^V^Y repeats a pattern of its own kind, and a byte that is no command
  // is waited past.
  static constexpr auto AvatarCommandTable = WithRows(AvatarCommandRows, {
      Transition{Is(Avatar::RepeatPattern), StartAvatarArgs<Avatar::RepeatPattern, 1>, AvatarArgs},  // ^V^Y: repeat a pattern
      Transition{AnyByte, Nothing, AvatarCommand},  // not a command: wait for one
  });
  // The Avatar/0+ commands: ^V^Y takes a pattern of n bytes that runs through the interpreter, and
  // a byte that is no command is read as in Ground.
  static constexpr auto AvatarPlusCommandTable = WithRows(AvatarCommandRows, {
      Transition{Is(Avatar::RepeatPattern), Nothing, AvatarPatternLength},  // ^V^Y n: repeat a pattern
      Transition{AnyByte, ReadAsGround, Ground},                            // not a command: read as in Ground
  });

  static constexpr Transition AvatarAttrTable[] = {
      {AnyByte, ReportAttr, Ground},  // ^V^A attr
  };
  static constexpr Transition AvatarPlusAttrTable[] = {
      {Is(DLE), Nothing, AvatarAttrFlipped},  // ^V^A DLE: the attribute follows with bit 7 flipped
      {AnyByte, ReportAttr, Ground},          // ^V^A attr
  };
  static constexpr Transition AvatarAttrFlippedTable[] = {
      {AnyByte, ReportFlippedAttr, Ground},  // ^V^A DLE attr
  };
  static constexpr Transition AvatarPatternLengthTable[] = {
      {AnyByte, KeepPatternLength, AvatarPatternBytes},  // ^V^Y n
  };
  static constexpr Transition AvatarPatternBytesTable[] = {
      {AnyByte, CollectPatternByte, AvatarPatternBytes},  // one of the n pattern bytes
  };
  static constexpr Transition AvatarPatternCountTable[] = {
      {AnyByte, ReportPattern, Ground},  // the count: the pattern runs that many times
  };
  static constexpr Transition AvatarRowTable[] = {
      {AnyByte, KeepAvatarRow, AvatarCol},  // ^V^H row
  };
  static constexpr Transition AvatarColTable[] = {
      {AnyByte, ReportGoto, Ground},  // ^V^H row col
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
      {Is(Cr), ReportMusicAtCr, Music},         // CR plays what was collected
      {Is(Lf), Nothing, Music},                 // LF means nothing
      {OneOf(MusicChars), CollectMusic, Music}, // music text
      {AnyByte, Nothing, Ground},               // anything else ends the music and is dropped
  };
};

namespace {

using Grammar = TermParser::Grammar;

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
    {CsiIntermediate, Grammar::CsiIntermediateTable, false},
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

// What a byte does in the three states Write reads without the lookup, when its row is one of the
// few that the fast path carries out itself; Other for every other row.
enum class FastRole : std::uint8_t {
  Other,
  Character,    // Ground: shown as a character, the state stays
  Control,      // Ground: a control that acts (BEL, BS, HT, LF, FF, CR), the state stays
  Introducer,   // Ground: ESC, into Escape; Escape: "[", into CSI
  Digit,        // CSI: a parameter digit
  Separator,    // CSI: the next parameter
  Final,        // CSI: the final byte that dispatches the sequence, back to Ground
};

// Each byte's role in Ground, Escape and CSI, and the smallest byte from which on every byte is a
// character in Ground (0 when that is past 128, too high for the word-wide search). Worked out
// from the compiled rows when the program starts, since not every build can compare function
// addresses at compile time.
struct FastPathBytes {
  std::array<FastRole, 256> ground{}, escape{}, csi{};
  std::uint8_t charactersFrom = 0;
};

FastPathBytes FindFastPathBytes(const CompiledMachine& compiled) {
  FastPathBytes f;
  const auto rowOf = [&compiled](TermStates s, int b) -> const Transition& {
    return compiled.rows[compiled.firstRow[static_cast<std::size_t>(s)][b]];
  };
  const auto is = [](const Transition& row, Action action, TermStates next) { return row.action == action && row.next == next; };
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<std::uint8_t>(b);
    const Transition& ground = rowOf(Ground, b);
    if (is(ground, &Grammar::Print, Ground) && !IsTeletypeControl(byte)) f.ground[b] = FastRole::Character;
    else if (is(ground, &Grammar::ReportControl, Ground)) f.ground[b] = FastRole::Control;
    else if (is(ground, &Nothing, Escape)) f.ground[b] = FastRole::Introducer;
    if (is(rowOf(Escape, b), &Grammar::StartCsi, Csi)) f.escape[b] = FastRole::Introducer;
    const Transition& csi = rowOf(Csi, b);
    if (is(csi, &Grammar::CollectDigit, Csi)) f.csi[b] = FastRole::Digit;
    else if (is(csi, &Grammar::NextParam, Csi)) f.csi[b] = FastRole::Separator;
    else if (is(csi, &Grammar::DispatchCsi, Ground)) f.csi[b] = FastRole::Final;
  }
  int from = 256;
  while (from > 0 && f.ground[from - 1] == FastRole::Character) --from;
  f.charactersFrom = static_cast<std::uint8_t>(from <= 128 ? from : 0);
  return f;
}

}  // namespace

// The fast path's roles kept beside the compiled rows, so that reading one is a single step.
struct TermParser::Machine {
  const CompiledMachine& compiled;
  FastPathBytes fast;
};

namespace {
// By dialect, in the order of TermDialect.
const TermParser::Machine Machines[] = {{Compiled[0], FindFastPathBytes(Compiled[0])},
                                        {Compiled[1], FindFastPathBytes(Compiled[1])},
                                        {Compiled[2], FindFastPathBytes(Compiled[2])}};
}  // namespace

TermParser::TermParser(TermEvents& events, TermDialect dialect)
    : events_(events), dialect_(dialect), machine_(&Machines[static_cast<std::size_t>(dialect)]) {}

inline void TermParser::Step(TermStates state, std::uint8_t b) {
  const CompiledMachine& machine = machine_->compiled;
  const std::size_t s = static_cast<std::size_t>(state);
  if (machine.upperCase[s]) b = static_cast<std::uint8_t>(UpperCaseChar(static_cast<char>(b)));
  const Transition& row = machine.rows[machine.firstRow[s][b]];
  p_.state = row.next;
  row.action(*this, b);
}

void TermParser::Write(std::uint8_t b) {
  Step(p_.state, b);
  if (!p_.music.empty() && !InMusic(p_.state)) Grammar::ReportMusic(*this);
}

namespace {
// The first of eight bytes (in memory order) below n, or 8 when none is: a word-wide test, exact
// for the first such byte (a borrow only reaches the bytes after it).
int FirstBelow(const std::uint8_t* p, std::uint8_t n) {
  constexpr std::uint64_t Ones = 0x0101010101010101, Highs = 0x8080808080808080;
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  const std::uint64_t below = (word - Ones * n) & ~word & Highs;
  return below == 0 ? 8 : std::countr_zero(below) / 8;
}
}  // namespace

// The end of the run of characters that starts at p: the first byte that is not one. Eight bytes
// at a time where every byte from a bound on is a character: only a byte below it is looked up.
[[gnu::always_inline]] inline const std::uint8_t* TermParser::CharacterRunEnd(const std::uint8_t* p, const std::uint8_t* end) const {
  const FastPathBytes& fast = machine_->fast;
  if constexpr (std::endian::native == std::endian::little) {
    if (fast.charactersFrom != 0) {
      while (end - p >= 8) {
        const int below = FirstBelow(p, fast.charactersFrom);
        p += below;
        if (below == 8) continue;
        if (fast.ground[*p] != FastRole::Character) return p;
        ++p;
      }
    }
  }
  while (p != end && fast.ground[*p] == FastRole::Character) ++p;
  return p;
}

// The parameter digits and separators from p on, as their rows would collect them; returns the
// first byte that is neither. The parameter being read is kept in a register until then.
const std::uint8_t* TermParser::CollectParams(const std::uint8_t* p, const std::uint8_t* end) {
  const std::array<FastRole, 256>& csi = machine_->fast.csi;
  int value = p_.params[p_.paramCount - 1];
  for (; p != end; ++p) {
    const FastRole role = csi[*p];
    if (role == FastRole::Digit) {
      value = Grammar::WithDigit(value, *p);
    } else if (role == FastRole::Separator) {
      p_.params[p_.paramCount - 1] = value;
      Grammar::NextParam(*this, *p);
      value = p_.params[p_.paramCount - 1];
    } else {
      break;
    }
  }
  p_.params[p_.paramCount - 1] = value;
  return p;
}

// A control sequence read whole from the ESC at p, in the shape the fast path knows (ESC [,
// parameter digits and separators, a final that dispatches), and reported; returns the byte after
// it, or nullptr, having read nothing, when the bytes up to end hold no such sequence whole.
[[gnu::always_inline]] inline const std::uint8_t* TermParser::ReadSequence(const std::uint8_t* p, const std::uint8_t* end) {
  const FastPathBytes& fast = machine_->fast;
  if (end - p < 3 || fast.escape[p[1]] != FastRole::Introducer) return nullptr;
  int params[CsiParamSlots];
  std::size_t count = 1;
  int value = 0;
  const std::uint8_t* q = p + 2;
  for (;; ++q) {
    for (; q != end && fast.csi[*q] == FastRole::Digit; ++q) value = Grammar::WithDigit(value, *q);
    if (q == end || fast.csi[*q] != FastRole::Separator) break;
    if (count == CsiParamSlots) continue;  // the eleventh and later pile into the tenth
    params[count++ - 1] = value;
    value = 0;
  }
  if (q == end || fast.csi[*q] != FastRole::Final) return nullptr;
  params[count - 1] = value;
  events_.Csi(CsiEvent{std::span<const int>(params, count), 0, {}, *q});
  return q + 1;
}

// Characters, controls and whole control sequences in Ground from p on (none of their events
// moves the parser out of Ground); returns the first byte of any other row, or the byte after an
// ESC that the input ends a sequence after (the state then Escape), or end.
const std::uint8_t* TermParser::ReadGround(const std::uint8_t* p, const std::uint8_t* end) {
  const FastPathBytes& fast = machine_->fast;
  while (p != end) {
    switch (fast.ground[*p]) {
      case FastRole::Character: {
        const std::uint8_t* run = p;
        p = CharacterRunEnd(p + 1, end);
        events_.Text(std::span<const std::uint8_t>(run, p));
        break;
      }
      case FastRole::Control: Grammar::ReportControl(*this, *p++); break;
      case FastRole::Introducer:
        if (const std::uint8_t* next = ReadSequence(p, end)) {
          p = next;
          break;
        }
        p_.state = Escape;
        return p + 1;
      default: return p;
    }
  }
  return p;
}

void TermParser::Write(std::span<const std::uint8_t> bytes) {
  const FastPathBytes& fast = machine_->fast;
  const std::uint8_t* p = bytes.data();
  const std::uint8_t* const end = p + bytes.size();
  // The rows of the commonest bytes are carried out here without the lookup: characters, controls,
  // whole control sequences, and ESC [, parameters and the final when a sequence is cut. Music is
  // never pending in those states (Write(b) reports it on leaving the music), so no byte here needs
  // its check.
  while (p != end) {
    switch (p_.state) {
      case Ground:
        p = ReadGround(p, end);
        if (p == end || p_.state != Ground) continue;
        break;
      case Escape:
        if (fast.escape[*p] == FastRole::Introducer) {
          p_.state = Csi;
          Grammar::StartCsi(*this, *p++);
          continue;
        }
        break;
      case Csi:
        p = CollectParams(p, end);
        if (p == end) return;
        if (fast.csi[*p] == FastRole::Final) {
          p_.state = Ground;
          Grammar::DispatchCsi(*this, *p++);
          continue;
        }
        break;
      default:
        break;
    }
    Write(*p++);
  }
}
