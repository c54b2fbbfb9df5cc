// The parser without a drawing: byte strings in, the events it reports out, the same however the
// bytes are cut into writes.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "screenfile/term_parser.h"
#include "screenfile/screen_fixture.h"

namespace {

using namespace std::string_literals;

// Every event as a word: text(...) for the characters (runs that follow one another joined),
// ctl(n), csi(leader params 'intermediates' final), avt(command: args in hex), rep(char count),
// music(...).
class Recorder : public TermEvents {
 public:
  // Adds the text still pending without moving it into events_, so asking for the events does not
  // disturb the recording.
  std::string Events() const { return events_ + (text_.empty() ? "" : Word("text(" + ShowBytes(text_) + ")")); }

 private:
  // Only collects. The parser may hand over one run in several pieces, depending on how its input
  // was cut, and joining them here lets the same words come out for every cut.
  void Text(std::span<const std::uint8_t> bytes) override { text_.append(bytes.begin(), bytes.end()); }
  void Control(std::uint8_t b) override { Add("ctl(" + std::to_string(b) + ")"); }
  void Csi(const CsiEvent& csi) override {
    std::string s = "csi(";
    if (csi.leader != 0) s += static_cast<char>(csi.leader);
    // Separators go between parameters only, so 1 and 31 become 1;31. A leader of 0 means there is
    // none and adds nothing.
    for (std::size_t i = 0; i < csi.params.size(); ++i) s += (i ? ";" : "") + std::to_string(csi.params[i]);
    if (!csi.intermediates.empty()) s += " '" + std::string(csi.intermediates.begin(), csi.intermediates.end()) + "'";
    Add(s + " " + static_cast<char>(csi.final) + ")");
  }
  void Avatar(const AvatarEvent& c) override {
    // A repeat carries the character in args[0] and the count in args[1]. It gets a word of its
    // own, and returning here keeps it from being reported as a command too.
    if (c.repeat) {
      Add("rep(" + ShowBytes(std::string(1, static_cast<char>(c.args[0]))) + " " + std::to_string(c.args[1]) + ")");
      return;
    }
    std::string s = "avt(" + std::to_string(c.command) + ":";
    for (std::uint8_t b : c.args) {
      // Room for a space, two hex digits and the terminating zero.
      char hex[4];
      std::snprintf(hex, sizeof hex, " %02x", b);
      s += hex;
    }
    Add(s + ")");
  }
  void Music(std::string_view text) override { Add("music(" + std::string(text) + ")"); }

  static std::string Word(const std::string& w) { return " " + w; }
  void Add(const std::string& w) {
    // Text that came before this event must be written first, or the words would lose the order of
    // the input. Every event other than text passes through here, which is what ends a run.
    if (!text_.empty()) events_ += Word("text(" + ShowBytes(text_) + ")");
    text_.clear();
    events_ += Word(w);
  }
  std::string events_, text_;
};

struct ParseCase {
  const char* what;
  TermDialect dialect;
  // A std::string and not a pointer, because some inputs contain zero bytes and its length counts
  // them.
  std::string bytes;
  std::string events;  // as the recorder words them, each after a space
};

// One parser takes all the writes in turn, so a sequence begun in one write can finish in the
// next. Parser and recorder are new for each call, so an input that ends in the middle of a
// sequence leaves nothing behind for the next case.
std::string Parse(TermDialect dialect, const std::vector<std::string_view>& writes) {
  Recorder recorder;
  TermParser parser(recorder, dialect);
  for (std::string_view w : writes)
    parser.Write(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(w.data()), w.size()));
  return recorder.Events();
}

// The cases below show how the three differ. Combined acts on ESC sequences and on ^V and ^Y; Ansi
// takes ^V and ^Y as characters; AvatarPlus also acts on both kinds, but differs in the ^V^Y
// length, the DLE prefix and what follows an unknown command byte.
constexpr TermDialect Combined = TermDialect::Combined, Ansi = TermDialect::Ansi, AvatarPlus = TermDialect::Avatar;

// Inputs with a zero byte need the s suffix, since a plain literal would end at the zero. A
// literal is split after a hex escape when the next character is a hex digit: "\x01" "ab" is three
// bytes, while unsplit the escape would swallow the letters. Separators after the tenth parameter
// are dropped and digits keep joining it, so 10;11 gives 1011 and 10;;2; gives 102. For ^V^Y the
// Combined count 1 takes 1 + 1 bytes and the Avatar count 2 takes 2, so both report 61 62 and then
// the repeat count 03.
const ParseCase Cases[] = {
    {"characters and the controls that act", Combined, "AB\r\nC\a\b\t\fD",
     " text(AB) ctl(13) ctl(10) text(C) ctl(7) ctl(8) ctl(9) ctl(12) text(D)"},
    {"other control bytes are characters", Combined, "\x00\x01\x1a\x7f"s, " text(<0><1><26><127>)"},
    {"long runs with control bytes that are characters, and ends of runs at any place", Combined,
     "ABCDEFGHIJ\x01KLMNOP\x00QRSTUVW\xb0\xdb\x1a\rabcdefghijklm\x1b[1mnopqrstuvwxyz0123\x07"s,
     " text(ABCDEFGHIJ<1>KLMNOP<0>QRSTUVW<176><219><26>) ctl(13) text(abcdefghijklm) csi(1 m) "
     "text(nopqrstuvwxyz0123) ctl(7)"},
    {"an ANSI terminal's long run holds ^V and ^Y", Ansi, "ABCDEFGHIJ\x16KLMNOP\x19QRSTUVWXYZ\b",
     " text(ABCDEFGHIJ<22>KLMNOP<25>QRSTUVWXYZ) ctl(8)"},
    {"a long run stops at the Avatar commands", Combined, "ABCDEFGHIJ\x16\x02KLMNOPQRST\x19x\x02",
     " text(ABCDEFGHIJ) avt(2:) text(KLMNOPQRST) rep(x 2)"},
    {"SGR with its parameters", Combined, "\x1b[1;31mX", " csi(1;31 m) text(X)"},
    {"a missing parameter is 0", Combined, "\x1b[m\x1b[;5H", " csi(0 m) csi(0;5 H)"},
    {"parameters are numbers past 255", Combined, "\x1b[300C\x1b[1;257H", " csi(300 C) csi(1;257 H)"},
    {"a parameter stops growing at the cap", Combined, "\x1b[99999999999999999999D", " csi(9999 D)"},
    {"an eleventh parameter piles into the tenth", Combined, "\x1b[1;2;3;4;5;6;7;8;9;10;11m",
     " csi(1;2;3;4;5;6;7;8;9;1011 m)"},
    {"a tenth parameter ended by a separator keeps what piles in", Combined, "\x1b[1;2;3;4;5;6;7;8;9;10;;2;m",
     " csi(1;2;3;4;5;6;7;8;9;102 m)"},
    {"sequences one after another, and one that ends the input unfinished", Combined, "\x1b[H\x1b[2J\x1b[1;44;37mA\x1b[3",
     " csi(0 H) csi(2 J) csi(1;44;37 m) text(A)"},
    {"a private mode with its marker", Combined, "\x1b[?33h\x1b[?7l", " csi(?33 h) csi(?7 l)"},
    {"intermediate bytes before the final", Combined, "\x1b[1 q\x1b[2$!p", " csi(1 ' ' q) csi(2 '$!' p)"},
    {"sequences of no known shape report nothing", Combined, "\x1b[1 2m\x1b[<1m\x1b[1?m\x1b[?1;?h\x1b[1\x01X",
     " text(X)"},
    {"ESC and a byte that starts nothing show both", Combined, "\x1bX\x1b\n", " text(<27>X<27>) ctl(10)"},
    {"ESC ESC shows the first", Combined, "\x1b\x1b[1m", " text(<27>) csi(1 m)"},
    {"ESC inside CSI starts again", Combined, "\x1b[12\x1b[2m", " csi(2 m)"},
    {"a form feed after ESC", Combined, "\x1b\f", " ctl(12)"},
    {"ANSI music, in upper case, to its end", Combined, "\x1b[MFt120 c8\x0eX", " music(T120 C8) text(X)"},
    {"ESC[0M is music too; CR plays what came before it", Combined, "\x1b[0MC\rD\x0e", " music(C) music(D)"},
    {"an ESC ends the music and starts a sequence", Combined, "\x1b[MC\x1b[1m", " music(C) csi(1 m)"},
    {"a byte no music holds ends it, dropped", Combined, "\x1b[MCD!X", " music(CD) text(X)"},
    {"a full music buffer is reported and goes on", Combined, "\x1b[M" + std::string(130, 'C') + "\x0e",
     " music(" + std::string(121, 'C') + ") music(" + std::string(9, 'C') + ")"},
    {"ESC[1M is a sequence, not music", Combined, "\x1b[1M\x1b[;M", " csi(1 M) csi(0;0 M)"},
    {"^Y char count", Combined, "\x19x\x05\x19\n\x02", " rep(x 5) rep(<10> 2)"},
    {"^V commands with their arguments", Combined, "\x16\x01\x1e\x16\x02\x16\x08\x05\x0a\x16\x0c\x47\x02\x03",
     " avt(1: 1e) avt(2:) avt(8: 05 0a) avt(12: 47 02 03)"},
    {"^V^J and ^V^M take five and four bytes", Combined, "\x16\x0a\x01\x02\x03\x04\x05\x16\x0d\x47*\x01\x02X",
     " avt(10: 01 02 03 04 05) avt(13: 47 2a 01 02) text(X)"},
    {"the combined ^V^Y: n, n + 1 bytes, the count", Combined, "\x16\x19\x01" "ab\x03", " avt(25: 61 62 03)"},
    {"the combined reading waits past a byte that is no command", Combined, "\x16\x00\x7f\x02"s, " avt(2:)"},
    {"ANSI takes ^V and ^Y as characters", Ansi, "\x16\x01\x19x\x02", " text(<22><1><25>x<2>)"},
    {"Avatar/0+ reads a byte that is no command as in Ground", AvatarPlus, "\x16\x00\x16\x1b[1m"s,
     " text(<0>) csi(1 m)"},
    {"Avatar/0+ takes the Maximus DLE before an attribute", AvatarPlus, "\x16\x01\x10\x9e\x16\x01\x1e", " avt(1: 1e) avt(1: 1e)"},
    {"the Avatar/0+ ^V^Y: n, n bytes, the count", AvatarPlus, "\x16\x19\x02" "ab\x03\x16\x19\x00\x04"s,
     " avt(25: 61 62 03) avt(25: 04)"},
};

// Each input goes in as a single write, which gives the plain reading that the test below repeats
// with cuts.
TEST(TermParserTest, BytesInEventsOut) {
  for (const ParseCase& c : Cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Parse(c.dialect, {c.bytes}), c.events);
  }
}

// Holds the parser to keeping its whole state between writes: a half-read parameter, the arguments
// still owed to a command, or a music text not yet ended.
TEST(TermParserTest, TheSameEventsHoweverTheBytesAreCut) {
  for (const ParseCase& c : Cases) {
    SCOPED_TRACE(c.what);
    // The pieces below are views into the case's own string, which outlives them, so nothing is
    // copied.
    const std::string_view all = c.bytes;
    // Runs from 0 to the length inclusive, so an empty first write and an empty last write are
    // tried as well: the 8 bytes of the SGR case give 9 cuts. The assertion leaves the whole test
    // at the first cut that differs, so later cases are not run after a failure.
    for (std::size_t at = 0; at <= all.size(); ++at)
      ASSERT_EQ(Parse(c.dialect, {all.substr(0, at), all.substr(at)}), c.events) << "cut at byte " << at;
    // The finest cut of all: no write holds two bytes, so even long runs of text reach the parser
    // one character at a time and must still add up to the same words.
    std::vector<std::string_view> bytes;
    for (std::size_t i = 0; i < all.size(); ++i) bytes.push_back(all.substr(i, 1));
    EXPECT_EQ(Parse(c.dialect, bytes), c.events) << "a byte per write";
  }
}

}  // namespace
