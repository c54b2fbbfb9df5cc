// The grammar of ANSI and Avatar screen files: bytes in, events out. The parser knows no drawing;
// it reports each thing it has read, in the order of the bytes, to whoever listens (the screen
// layer that draws, or a test's recorder). It keeps every state between calls, so input may be
// cut anywhere.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "screenfile/term_state.h"

// A control sequence read whole: ESC [ leader parameters intermediates final.
struct CsiEvent {
  std::span<const int> params;  // at least one; 0 where none was given
  std::uint8_t leader = 0;      // the private marker "?" that opened the parameters, or 0
  std::span<const std::uint8_t> intermediates;
  std::uint8_t final = 0;
  std::uint16_t subParams = 0;  // bit n: parameter n followed a ":", a sub-parameter of the one before
  bool IsSub(std::size_t n) const { return n < 16 && (subParams >> n & 1) != 0; }
  // Parameter n (from 0), or the fallback where it is 0 or missing.
  int Or(std::size_t n, int fallback) const { return n < params.size() && params[n] != 0 ? params[n] : fallback; }
  int At(std::size_t n) const { return n < params.size() ? params[n] : 0; }
};

// An Avatar command read whole: ^Y (the repeat of one character) or the byte after ^V, with the
// bytes that followed it. For a pattern (^V^Y) the arguments are its bytes and then the count.
struct AvatarEvent {
  std::uint8_t command = 0;
  std::span<const std::uint8_t> args;
  bool repeat = false;  // ^Y char count, not a ^V command
};

// Who hears what the parser read.
class TermEvents {
 public:
  virtual ~TermEvents() = default;
  // Bytes to show as characters: none is BEL, BS, LF or CR.
  virtual void Text(std::span<const std::uint8_t> bytes) = 0;
  // A control byte that acts: BEL, BS, LF, CR, HT or FF.
  virtual void Control(std::uint8_t b) = 0;
  virtual void Csi(const CsiEvent& csi) = 0;
  virtual void Avatar(const AvatarEvent& command) = 0;
  // Music text collected since the introducer or the last play, to be played now.
  virtual void Music(std::string_view text) = 0;
};

class TermParser {
 public:
  TermParser(TermEvents& events, TermDialect dialect);
  TermParser(const TermParser&) = delete;
  TermParser& operator=(const TermParser&) = delete;

  // Takes one byte; the events it completes are reported before it returns.
  void Write(std::uint8_t b);
  // Takes the bytes in order, as that many single bytes would (a run of characters may be
  // reported in pieces).
  void Write(std::span<const std::uint8_t> bytes);
  TermDialect Dialect() const { return dialect_; }
  TermStates State() const { return p_.state; }

  // The transition tables and their actions, and a dialect's tables compiled (term_parser.cpp).
  struct Grammar;
  struct Machine;

 private:
  // Takes one byte in the given state.
  void Step(TermStates state, std::uint8_t b);
  const std::uint8_t* CharacterRunEnd(const std::uint8_t* p, const std::uint8_t* end) const;
  const std::uint8_t* CollectParams(const std::uint8_t* p, const std::uint8_t* end);
  const std::uint8_t* ReadSequence(const std::uint8_t* p, const std::uint8_t* end);
  const std::uint8_t* ReadGround(const std::uint8_t* p, const std::uint8_t* end);

  TermEvents& events_;
  TermDialect dialect_;
  const Machine* machine_;
  TermParserState p_;
};
