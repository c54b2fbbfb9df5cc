/*
 * Drives an interpreter over a document and turns what it leaves there into strings that an
 * assertion can compare. A new document or a new file replaces the interpreter but not the music
 * player or the bell count, so both carry on across interpreters. The speaker keeps at most one
 * tone open and closes it at the next sound or silence, timing it by a clock that only waits
 * advance.
 */
#include "screenfile/screen_fixture.h"

#include <cstdio>

void RecordingSpeaker::Sound(unsigned hz) {
  // The tone before must be closed while started_ still holds its own start: 440 Hz, a wait of 100
  // and then 220 Hz records 440:100.
  EndTone();
  sounding_ = hz;
  started_ = now_;
}

void RecordingSpeaker::EndTone() {
  if (sounding_ != 0) tones_.push_back({sounding_, now_ - started_});
  sounding_ = 0;
}

std::vector<RecordingSpeaker::Tone> RecordingSpeaker::Tones() const {
  std::vector<Tone> t = tones_;
  if (sounding_ != 0) t.push_back({sounding_, now_ - started_});
  return t;
}

std::string ShowTones(const std::vector<RecordingSpeaker::Tone>& tones) {
  std::string s;
  for (const RecordingSpeaker::Tone& t : tones) s += (s.empty() ? "" : " ") + std::to_string(t.hz) + ":" + std::to_string(t.ms);
  return s.empty() ? "none" : s;
}

ScreenFixture::ScreenFixture() { UseDocument(ViewRows); }

void ScreenFixture::UseDocument(int rows, int cols) {
  doc = Document(rows, Cell{' ', 0x03}, cols);
  term = std::make_unique<TermInterpreter>(doc, TermHooks{[this] { ++bells; }, &player}, SavedCursor{}, options);
}

void ScreenFixture::NextFile() {
  // Copied out before the assignment below destroys the interpreter that holds it.
  const SavedCursor saved = term->Saved();
  term = std::make_unique<TermInterpreter>(doc, TermHooks{[this] { ++bells; }, &player}, saved, options);
}

void ScreenFixture::UseOptions(TermOptions chosen) {
  options = chosen;
  NextFile();
}

void ScreenFixture::FeedByteByByte(std::string_view bytes) {
  for (unsigned char b : bytes) term->Write(static_cast<std::uint8_t>(b));
}

std::string ScreenFixture::RowText(int y) const {
  std::string s;
  for (int x = 1; x <= doc.Cols(); ++x) s += static_cast<char>(At(x, y).ch);
  // On a blank row the search gives npos, and npos + 1 wraps to 0, so the result is empty.
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

void ScreenFixture::Put(int x, int y, std::string_view text, std::uint8_t attr) {
  for (std::size_t i = 0; i < text.size(); ++i)
    doc.Put(x + static_cast<int>(i), y, Cell{static_cast<std::uint8_t>(text[i]), attr});
}

void ScreenFixture::Fill(int x1, int y1, int x2, int y2, std::uint8_t ch, std::uint8_t attr) {
  doc.Fill(Rect{x1, y1, x2, y2}, Cell{ch, attr});
}

std::string ShowCell(const Cell& c) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "'%s' %02X", ShowBytes(std::string(1, static_cast<char>(c.ch))).c_str(), c.attr);
  std::string shown = buf;
  if (c.exact) {
    std::snprintf(buf, sizeof buf, " exact %06X on %06X", static_cast<unsigned>(c.fg.Value()),
                  static_cast<unsigned>(c.bg.Value()));
    shown += buf;
  }
  return shown;
}

std::string ShowBytes(std::string_view bytes) {
  std::string out;
  for (unsigned char c : bytes)
    out += c >= 32 && c < 127 ? std::string(1, static_cast<char>(c)) : "<" + std::to_string(c) + ">";
  return out;
}
