// ANSI music on a speaker: tones as (hz, ms) on the recording speaker's clock, the note table
// against the piano's tuning, the settings that last from one text, and one player, to the next.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "screenfile/music.h"
#include "screenfile/screen_fixture.h"

namespace {

TEST(MusicTest, NotesPausesAndSettingsSoundAsWritten) {
  struct Case {
    std::string music;
    const char* tones;
    std::uint64_t ms;
  };
  const std::string dots30(30, '.'), dots40(40, '.');
  const Case cases[] = {
      {"T120L4C", "262:438", 500},  // 7/8 of 500 ms rounds 437.5 up
      {"C", "262:438", 500},        // the start settings: octave 3, quarter notes, tempo 120
      {"CDEFGAB", "262:438 294:438 330:438 349:438 392:438 440:438 494:438", 3500},
      {"P4", "none", 480},          // 1000 div 120 = 8, 240 div 4 = 60
      {"P4.", "none", 720},
      {"P", "none", 480},           // no length: the default length
      {"C4.", "262:656", 750},
      {"C4..", "262:984", 1125},
      {"C8", "262:219", 250},
      {"C16", "262:109", 125},
      {"O9C", "262:438", 500},      // an octave above 7 selects octave 3
      {"OC", "33:438", 500},        // O without digits selects octave 0
      {"O4C", "523:438", 500},
      {"C#", "277:438", 500},
      {"C+", "277:438", 500},
      {"D-", "277:438", 500},       // D flat sounds as C sharp
      {"E#", "349:438", 500},       // E sharp is F
      {"F-", "349:438", 500},       // F flat lands on F
      {"C-", "262:438", 500},       // C flat lands on C
      {"O0C-", "33:438", 500},
      {"O7A", "7040:438", 500},     // the top octave runs on past the piano
      {"O7B#", "8372:438", 500},
      {"T10C", "262:438", 500},     // a tempo outside 32-255 is 120
      {"T256C", "262:438", 500},
      {"T32C", "262:1641", 1875},
      {"L255T255C", "262:206", 235},  // L255 is outside 1-64: quarter notes
      {"L64T255C", "262:13", 15},    // the shortest note there is
      {"L0C", "262:438", 500},      // a length outside 1-64 is 4
      {"L65C", "262:438", 500},
      {"L8C", "262:219", 250},
      {"C0", "262:438", 500},       // a note's own length outside 1-64 keeps the default
      {"L8C65", "262:219", 250},
      {"L8C2", "262:875", 1000},
      {"CT60D", "262:438 294:875", 1500},
      {"<C> N S", "262:438", 500},  // accepted characters without meaning
      {"T99999999999C", "262:438", 500},
      {"T32L1C" + dots30, "262:57343", 65535},  // a note longer than the longest wait is cut to it
      {"T32P1" + dots40, "none", 65535},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.music);
    RecordingSpeaker speaker;
    MusicSettings settings;
    MusicPlayer(speaker, settings).Play(c.music);
    EXPECT_EQ(ShowTones(speaker.Tones()), c.tones);
    EXPECT_EQ(speaker.now(), c.ms);
  }
}

TEST(MusicTest, SettingsLastFromOneMusicTextAndOnePlayerToTheNext) {
  RecordingSpeaker speaker;
  MusicSettings settings;
  MusicPlayer(speaker, settings).Play("T60O5L8");
  EXPECT_EQ(ShowTones(speaker.Tones()), "none");
  EXPECT_EQ(settings.MusicOctave, 5);
  EXPECT_EQ(settings.MusicLength, 8);
  EXPECT_EQ(settings.MusicTempo, 60);
  MusicPlayer player(speaker, settings);
  player.Play("C");
  EXPECT_EQ(ShowTones(speaker.Tones()), "1047:438");
  player.Play("O2D");
  EXPECT_EQ(ShowTones(speaker.Tones()), "1047:438 147:438");
}

TEST(MusicTest, TheSpeakerIsOffWhenPlayingEnds) {
  RecordingSpeaker speaker;
  MusicSettings settings;
  MusicPlayer(speaker, settings).Play("L64T255C");
  speaker.Delay(1000);
  EXPECT_EQ(ShowTones(speaker.Tones()), "262:13");
}

// The piano key number of white key i (A0 = 1, B0 = 2, C1 = 3, ...).
int PianoKey(int i) {
  constexpr int OffsetInOctave[7] = {0, 2, 3, 5, 7, 8, 10};  // A B C D E F G from the A below
  const int index = i - 1;
  return 1 + 12 * (index / 7) + OffsetInOctave[index % 7];
}

TEST(NoteTableTest, HoldsTheWhiteKeysAndTheSemitonesAboveThem) {
  for (int i = 1; i <= 58; ++i) {
    SCOPED_TRACE("entry " + std::to_string(i));
    const auto hz = [](int key) { return static_cast<int>(std::floor(440.0 * std::pow(2.0, (key - 49) / 12.0) + 0.5)); };
    EXPECT_EQ(NoteTable[i], hz(PianoKey(i)));
    EXPECT_EQ(NoteTable[i + 60], hz(PianoKey(i) + 1));
  }
  EXPECT_EQ(NoteTable[24], 262);  // middle C
  EXPECT_EQ(NoteTable[29], 440);
  EXPECT_EQ(NoteTable[84], 277);
  EXPECT_EQ(NoteTable[3], 33);
}

}  // namespace

namespace {

// A speaker whose music stops after a number of waits, as a key stops it during a load.
class StoppingSpeaker : public RecordingSpeaker {
 public:
  explicit StoppingSpeaker(int waits) : waitsLeft_(waits) {}
  void Delay(unsigned ms) override {
    if (stopped_) return;
    RecordingSpeaker::Delay(ms);
    if (--waitsLeft_ == 0) stopped_ = true;
  }
  bool Stopped() const override { return stopped_; }

 private:
  int waitsLeft_;
  bool stopped_ = false;
};

TEST(MusicStopTest, NoNoteSoundsOnceTheSpeakerSaysTheMusicStops) {
  StoppingSpeaker speaker(3);  // C's tone and rest, then D's tone
  MusicSettings settings;
  MusicPlayer player(speaker, settings);
  player.Play("T120L4CDEFG");
  EXPECT_EQ(ShowTones(speaker.Tones()), "262:438 294:438");
  EXPECT_EQ(speaker.now(), 500u + 438u);
  player.Play("C");
  EXPECT_EQ(speaker.Tones().size(), 2u) << "a stopped speaker plays no further music";
}

}  // namespace
