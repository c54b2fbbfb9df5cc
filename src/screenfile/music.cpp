#include "screenfile/music.h"

#include <algorithm>

// Frequencies in hertz by note number. 1-58: the white keys of the piano from A0 (1) on, entry 24
// middle C, entry 29 the A of 440 Hz; each entry rounds 440 x 2^((key - 49) / 12) for its piano key,
// and the table runs past the piano's top C up to the B of music octave 7. 61-118: the note one
// semitone above entry i - 60 (for E and B that is the next F and C).
const std::uint16_t NoteTable[119] = {
    0,  // no note
      28,   31,  // A B below octave 0
      33,   37,   41,   44,   49,   55,   62,  // octave 0: C D E F G A B
      65,   73,   82,   87,   98,  110,  123,  // octave 1: C D E F G A B
     131,  147,  165,  175,  196,  220,  247,  // octave 2: C D E F G A B
     262,  294,  330,  349,  392,  440,  494,  // octave 3: C D E F G A B
     523,  587,  659,  698,  784,  880,  988,  // octave 4: C D E F G A B
    1047, 1175, 1319, 1397, 1568, 1760, 1976,  // octave 5: C D E F G A B
    2093, 2349, 2637, 2794, 3136, 3520, 3951,  // octave 6: C D E F G A B
    4186, 4699, 5274, 5588, 6272, 7040, 7902,  // octave 7: C D E F G A B
    0, 0,  // no note
      29,   33,  // A# B# below octave 0
      35,   39,   44,   46,   52,   58,   65,  // octave 0: C# D# E# F# G# A# B#
      69,   78,   87,   92,  104,  117,  131,  // octave 1: C# D# E# F# G# A# B#
     139,  156,  175,  185,  208,  233,  262,  // octave 2: C# D# E# F# G# A# B#
     277,  311,  349,  370,  415,  466,  523,  // octave 3: C# D# E# F# G# A# B#
     554,  622,  698,  740,  831,  932, 1047,  // octave 4: C# D# E# F# G# A# B#
    1109, 1245, 1397, 1480, 1661, 1865, 2093,  // octave 5: C# D# E# F# G# A# B#
    2217, 2489, 2794, 2960, 3322, 3729, 4186,  // octave 6: C# D# E# F# G# A# B#
    4435, 4978, 5588, 5920, 6645, 7459, 8372,  // octave 7: C# D# E# F# G# A# B#
};

namespace {

// The longest wait the speaker's timer takes; longer notes and pauses are cut to it.
constexpr std::uint64_t LongestWait = 65535;
// A number longer than this counts as this large (it is out of range for every command).
constexpr unsigned NumberCeiling = 65535;
// Dots stop growing the scale here; a note this long is cut to the longest wait anyway.
constexpr std::uint64_t ScaleCeiling = std::uint64_t{1} << 40;

// The note value of each letter: C 3, D 4 ... B 9 (A and B belong with the C below them).
constexpr std::uint8_t LetterValue[7] = {8, 9, 3, 4, 5, 6, 7};  // A B C D E F G

}  // namespace

// Reads a music text from left to right.
class MusicPlayer::Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}
  bool AtEnd() const { return pos_ >= text_.size(); }
  char Take() { return text_[pos_++]; }
  // Takes the next character when it is c.
  bool TakeIf(char c) {
    if (AtEnd() || text_[pos_] != c) return false;
    ++pos_;
    return true;
  }
  // The number at the reading position: its digits' value, 0 when there are none.
  unsigned Number() {
    unsigned value = 0;
    while (!AtEnd() && text_[pos_] >= '0' && text_[pos_] <= '9') {
      value = std::min(value * 10 + static_cast<unsigned>(Take() - '0'), NumberCeiling);
    }
    return value;
  }
  // The scale 1000 made longer by half for each dot that follows (in whole numbers).
  std::uint64_t DottedScale() {
    std::uint64_t scale = 1000;
    while (TakeIf('.')) scale = std::min(scale + scale / 2, ScaleCeiling);
    return scale;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

namespace {

// n when it lies in lo..hi, else the fallback.
unsigned InRange(unsigned n, unsigned lo, unsigned hi, unsigned fallback) { return n >= lo && n <= hi ? n : fallback; }

// A note's duration in whole milliseconds: scale / tempo / length x 240, rounded half up.
std::uint64_t NoteDuration(std::uint64_t scale, unsigned tempo, unsigned length) {
  const std::uint64_t q = std::uint64_t{tempo} * length;
  return std::min((480 * scale + q) / (2 * q), LongestWait);
}

}  // namespace

// A note: its letter taken, then an accidental, its own length and dots.
void MusicPlayer::PlayNote(Reader& r, char letter) {
  int note = LetterValue[letter - 'A'] + 7 * settings_.MusicOctave;
  if (r.TakeIf('#') || r.TakeIf('+')) note += 60;
  else if (r.TakeIf('-')) note += 59;
  const unsigned length = InRange(r.Number(), 1, 64, settings_.MusicLength);
  const std::uint64_t duration = NoteDuration(r.DottedScale(), settings_.MusicTempo, length);
  const std::uint64_t on = (7 * duration + 4) / 8;  // 7/8 of the note, rounded half up
  const std::uint64_t off = duration - on;
  speaker_.Sound(NoteTable[note]);
  speaker_.Delay(static_cast<unsigned>(on));
  if (off != 0) {
    speaker_.NoSound();
    speaker_.Delay(static_cast<unsigned>(off));
  }
}

// A pause: its own length and dots; the wait is reckoned in whole numbers at each step.
void MusicPlayer::PlayPause(Reader& r) {
  speaker_.NoSound();
  const unsigned length = InRange(r.Number(), 1, 64, settings_.MusicLength);
  const std::uint64_t scale = r.DottedScale();
  speaker_.Delay(static_cast<unsigned>(std::min(scale / settings_.MusicTempo * (240 / length), LongestWait)));
}

// One command of the music text.
void MusicPlayer::PlayCommand(Reader& r) {
  const char c = r.Take();
  switch (c) {
    case 'A': case 'B': case 'C': case 'D': case 'E': case 'F': case 'G':  // a note
      PlayNote(r, c);
      break;
    case 'L':  // the default note length
      settings_.MusicLength = static_cast<std::uint8_t>(InRange(r.Number(), 1, 64, 4));
      break;
    case 'O':  // the octave; O alone is octave 0
      settings_.MusicOctave = static_cast<std::uint8_t>(InRange(r.Number(), 0, 7, 3));
      break;
    case 'T':  // the tempo in quarter notes per minute
      settings_.MusicTempo = static_cast<std::uint8_t>(InRange(r.Number(), 32, 255, 120));
      break;
    case 'P':  // a pause
      PlayPause(r);
      break;
    default:  // space, <, >, N, S and lone signs, digits or dots mean nothing here
      break;
  }
}

void MusicPlayer::Play(std::string_view music) {
  Reader r(music);
  while (!r.AtEnd() && !speaker_.Stopped()) PlayCommand(r);
  speaker_.NoSound();
}
