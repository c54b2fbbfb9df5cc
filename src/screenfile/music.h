// ANSI music: the note language of the music text that screen files carry, played note after note
// on a speaker.
#pragma once
#include <cstdint>
#include <string_view>

// Frequencies in hertz by note number (letter value + 7 x octave, + 60 for a sharp); 0 where no
// note number leads.
extern const std::uint16_t NoteTable[119];

// The player's settings. They last from one music text to the next and from one file to the
// next, so whoever plays keeps them.
struct MusicSettings {
  std::uint8_t MusicOctave = 3;   // 0-7
  std::uint8_t MusicLength = 4;   // default note length as the divisor of a whole note, 1-64
  std::uint8_t MusicTempo = 120;  // quarter notes per minute, 32-255
};

// What the music sounds on: a square wave at a frequency, silence, and waiting.
class MusicSpeaker {
 public:
  virtual ~MusicSpeaker() = default;
  virtual void Sound(unsigned hz) = 0;
  virtual void NoSound() = 0;
  // Waits ms milliseconds (at most 65535); the tone that sounds goes on meanwhile.
  virtual void Delay(unsigned ms) = 0;
  // True once the music is to stop (a key was pressed while it played): no further note sounds.
  virtual bool Stopped() const { return false; }
};

// Plays music texts on a speaker with settings that outlive it.
class MusicPlayer {
 public:
  MusicPlayer(MusicSpeaker& speaker, MusicSettings& settings) : speaker_(speaker), settings_(settings) {}

  // Plays a music text (upper case, music characters only) note after note and returns when the
  // last note has ended, or the speaker says the music stops, with the speaker off.
  void Play(std::string_view music);

 private:
  class Reader;
  void PlayCommand(Reader& r);
  void PlayNote(Reader& r, char letter);
  void PlayPause(Reader& r);

  MusicSpeaker& speaker_;
  MusicSettings& settings_;
};
