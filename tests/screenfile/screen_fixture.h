// A document of the editing window's height with an interpreter drawing on it, a speaker that
// records the music's tones on a virtual clock, and a bell counter: for tests of the interpreter,
// the screen primitives and the music player without the editor.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/document.h"
#include "screenfile/interpreter.h"
#include "screenfile/music.h"

// A speaker that sounds nothing and keeps what it was told: each tone's frequency and how long it
// sounded, on a clock that only its waits move.
class RecordingSpeaker : public MusicSpeaker {
 public:
  struct Tone {
    unsigned hz = 0;
    std::uint64_t ms = 0;
    friend bool operator==(const Tone&, const Tone&) = default;
  };
  void Sound(unsigned hz) override;
  void NoSound() override { EndTone(); }
  void Delay(unsigned ms) override { now_ += ms; }
  // Every tone so far, the one still sounding included.
  std::vector<Tone> Tones() const;
  std::uint64_t now() const { return now_; }

 private:
  void EndTone();
  std::vector<Tone> tones_;
  unsigned sounding_ = 0;
  std::uint64_t started_ = 0, now_ = 0;
};

// Tones as "hz:ms hz:ms ...", or "none".
std::string ShowTones(const std::vector<RecordingSpeaker::Tone>& tones);

class ScreenFixture : public ::testing::Test {
 protected:
  ScreenFixture();

  // A document of rows rows and cols columns, blank in attribute 3, with a fresh interpreter on it.
  void UseDocument(int rows, int cols = DefaultDrawingCols);
  // A fresh interpreter on the same document, as a load makes one for the next file: the
  // position saved by ESC[s and the music settings carry over.
  void NextFile();
  // A fresh interpreter on the same document that reads the way the options say (kept for the
  // interpreters after it).
  void UseOptions(TermOptions options);
  // Every byte to the interpreter in one write, or one byte per write.
  void Feed(std::string_view bytes) { term->Write(bytes); }
  void FeedByteByByte(std::string_view bytes);

  Cell At(int x, int y) const { return doc.At(x, y); }
  // The characters of a document row without its trailing blanks.
  std::string RowText(int y) const;
  int CursorX() const { return term->CursorX(); }
  int CursorY() const { return term->CursorY(); }
  // Puts cells straight into the document.
  void Put(int x, int y, std::string_view text, std::uint8_t attr);
  void Fill(int x1, int y1, int x2, int y2, std::uint8_t ch, std::uint8_t attr);

  Document doc;
  RecordingSpeaker speaker;
  MusicSettings music;
  MusicPlayer player{speaker, music};
  int bells = 0;
  TermOptions options;
  std::unique_ptr<TermInterpreter> term;
};

// A cell shown as its character and attribute in failure messages.
std::string ShowCell(const Cell& c);
// Bytes shown readably: printable ASCII as itself, everything else as <n>.
std::string ShowBytes(std::string_view bytes);
