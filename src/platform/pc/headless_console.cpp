/*
 * Plays a script of queued steps against a virtual clock, with no real waiting. The
 * script-building calls fill script_ and return the console so that they chain; WaitForEvent and
 * ReadEvent consume steps from the front, while EventPending only looks. A step is an action, a
 * stretch of idle time or an event, and whatever stands ahead of an event is worked off before it
 * is delivered. The same clock, now_, gives the tones their lengths.
 */
#include "platform/pc/headless_console.h"

#include <algorithm>

#include "platform/pc/video.h"

HeadlessConsole::HeadlessConsole(bool color, bool mouse, int cols, int rows) : color_(color), mouse_(mouse) {
  Video.SetSize(cols, rows);
}

HeadlessConsole& HeadlessConsole::Keys(std::initializer_list<KeyWord> keys) {
  for (KeyWord k : keys) Key(k);
  return *this;
}

HeadlessConsole& HeadlessConsole::Key(KeyWord k) {
  script_.push_back({{ConsoleEvent::KeyPress, k, 0, 0}, {}});
  return *this;
}

HeadlessConsole& HeadlessConsole::KeyAt(std::uint64_t ms, KeyWord k) {
  script_.push_back({{ConsoleEvent::KeyPress, k, 0, 0}, {}, 0, ms});
  return *this;
}

HeadlessConsole& HeadlessConsole::Type(const std::string& text) {
  for (unsigned char c : text) Key(static_cast<KeyWord>(c));
  return *this;
}

HeadlessConsole& HeadlessConsole::Paste(const std::string& text) {
  for (unsigned char c : text) {
    const KeyWord k = c == '\n' ? Key::Enter : static_cast<KeyWord>(c);
    script_.push_back({{ConsoleEvent::KeyPress, k, 0, 0, true}, {}});
  }
  return *this;
}

HeadlessConsole& HeadlessConsole::Click(KeyWord button, int screenX, int screenY) {
  script_.push_back({{ConsoleEvent::MouseButton, button, screenX, screenY}, {}});
  return *this;
}

HeadlessConsole& HeadlessConsole::MoveMouse(int screenX, int screenY) {
  script_.push_back({{ConsoleEvent::MouseMove, 0, screenX, screenY}, {}});
  return *this;
}

HeadlessConsole& HeadlessConsole::Press(KeyWord button, int screenX, int screenY, bool shift) {
  // Buttons add up over several presses: left and then right without a Release leaves held_ at 3,
  // and later Drag events carry that value.
  held_ |= button == Key::MouseRight ? RightButton : LeftButton;
  heldKey_ = button;
  ConsoleEvent e{ConsoleEvent::MouseButton, button, screenX, screenY};
  e.buttons = held_;
  e.shift = shift;
  script_.push_back({e, {}});
  return *this;
}

HeadlessConsole& HeadlessConsole::Drag(int screenX, int screenY) {
  ConsoleEvent e{ConsoleEvent::MouseMove, 0, screenX, screenY};
  e.buttons = held_;
  script_.push_back({e, {}});
  return *this;
}

HeadlessConsole& HeadlessConsole::Release(int screenX, int screenY) {
  // One release lets go of all held buttons, but the event names only the one pressed last.
  held_ = 0;
  script_.push_back({{ConsoleEvent::MouseRelease, heldKey_, screenX, screenY}, {}});
  return *this;
}

HeadlessConsole& HeadlessConsole::Event(const ConsoleEvent& e) {
  script_.push_back({e, {}});
  return *this;
}

HeadlessConsole& HeadlessConsole::AtPixel(int pixelX, int pixelY, int cellWidth, int cellHeight) {
  for (auto it = script_.rbegin(); it != script_.rend(); ++it) {
    // Keys, actions and idle stretches queued after the mouse event are passed over; with no mouse
    // event in the script nothing changes.
    if (!IsEvent(*it) || it->event.kind == ConsoleEvent::KeyPress) continue;
    it->event.pixelX = pixelX;
    it->event.pixelY = pixelY;
    it->event.cellWidth = cellWidth;
    it->event.cellHeight = cellHeight;
    break;
  }
  return *this;
}

HeadlessConsole& HeadlessConsole::Idle(unsigned ms) {
  script_.push_back({{}, {}, ms});
  return *this;
}

// Idle time is used up piecemeal. With Idle(500) before a key, waits of 200 ms return false at 200
// and 400; the third uses the last 100, drops the step and returns true at 500.
bool HeadlessConsole::WaitForEvent(unsigned ms) {
  ++frames_;
  std::uint64_t left = ms;
  while (!script_.empty() && !IsEvent(script_.front())) {
    Step& step = script_.front();
    if (step.action) {  // what happens while the program waits
      // The action is moved out and its step removed before it runs, so it may itself change the
      // script; step must not be used after the pop.
      auto action = std::move(step.action);
      script_.pop_front();
      action();
      continue;
    }
    const std::uint64_t take = std::min<std::uint64_t>(step.idleMs, left);
    now_ += take;
    left -= take;
    step.idleMs -= take;
    if (step.idleMs == 0) script_.pop_front();
    if (left == 0) return false;
  }
  // An exhausted script counts as input, so the caller goes on to ReadEvent, which throws, instead
  // of waiting forever.
  if (script_.empty()) return true;
  const std::uint64_t due = script_.front().at;
  if (due > now_ + left) {  // the key comes later than the program waits
    now_ += left;
    return false;
  }
  now_ = std::max(now_, due);
  return true;
}

HeadlessConsole& HeadlessConsole::Do(std::function<void()> action) {
  script_.push_back({{}, std::move(action)});
  return *this;
}

HeadlessConsole& HeadlessConsole::Resize(int cols, int rows) {
  return Do([cols, rows] {
    if (Video.SetSize(cols, rows)) UpdateScreen();
  });
}

ConsoleEvent HeadlessConsole::ReadEvent() {
  ++frames_;
  // A blocking read has no time limit, so it passes what is left of an idle stretch in one go.
  while (!script_.empty() && (script_.front().action || script_.front().idleMs > 0)) {
    if (script_.front().idleMs > 0) {  // nothing happens meanwhile
      now_ += script_.front().idleMs;
      script_.pop_front();
      continue;
    }
    auto action = std::move(script_.front().action);
    script_.pop_front();
    action();
  }
  if (script_.empty()) throw ScriptExhausted{};
  now_ = std::max(now_, script_.front().at);
  ConsoleEvent e = script_.front().event;
  script_.pop_front();
  return e;
}

void HeadlessConsole::Delay(unsigned ms) { now_ += ms; }

void HeadlessConsole::CloseTone() {
  if (soundingHz_ != 0) {
    tones_.push_back({soundingHz_, now_ - soundStart_});
    soundingHz_ = 0;
  }
}

// A new tone ends the one before: Sound(440), Delay(100), Sound(880) records 440 Hz for 100 ms.
// With hz 0 nothing counts as sounding, so no entry follows from it.
void HeadlessConsole::Sound(unsigned hz) {
  CloseTone();
  soundingHz_ = hz;
  soundStart_ = now_;
}

void HeadlessConsole::NoSound() { CloseTone(); }

std::vector<HeadlessConsole::Tone> HeadlessConsole::Tones() const {
  std::vector<Tone> t = tones_;
  if (soundingHz_ != 0) t.push_back({soundingHz_, now_ - soundStart_});
  return t;
}

bool HeadlessConsole::EventPending() {
  // Actions are skipped without being run; the first other step decides, so idle time at the front
  // hides the events behind it.
  for (const Step& s : script_)
    if (!s.action) return s.idleMs == 0 && s.at <= now_;
  return false;
}
