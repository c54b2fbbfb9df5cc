#include "platform/pc/keyboard.h"

#include <optional>

#include "platform/pc/console.h"
#include "platform/pc/mouse.h"

namespace {
bool lastPasted = false;
bool lastUnshown = false;
std::optional<ConsoleEvent> kept;  // an event looked at before its time, for the next read
unsigned idleQuietMs = 0;
bool (*idleWanted)() = nullptr;
void (*idleWork)() = nullptr;
}  // namespace

void SetIdleWork(unsigned quietMs, bool (*wanted)(), void (*work)()) {
  idleQuietMs = quietMs;
  idleWanted = wanted;
  idleWork = work;
}

KeyWord ReadKeyWord(bool mouseButtons) {
  while (true) {
    UpdateScreen();
    if (idleWanted && idleWork && idleWanted() && !Con().WaitForEvent(idleQuietMs)) {
      idleWork();
      continue;
    }
    ConsoleEvent e = kept ? *kept : Con().ReadEvent();
    kept.reset();
    lastPasted = e.pasted;
    lastUnshown = e.unshown;
    if (e.kind == ConsoleEvent::KeyPress) return e.key;
    MovePointer(e.x, e.y);
    if (e.kind == ConsoleEvent::MouseButton && mouseButtons) return e.key;
  }
}

bool LastKeyPasted() { return lastPasted; }

bool LastKeyUnshown() { return lastUnshown; }

bool KeyPressed() { return kept || Con().EventPending(); }

bool TakeEscape() {
  while (!kept && Con().EventPending()) {
    const ConsoleEvent e = Con().ReadEvent();
    if (e.kind == ConsoleEvent::MouseMove) {
      MovePointer(e.x, e.y);
      continue;
    }
    if (e.kind == ConsoleEvent::KeyPress && e.key == Key::Esc) return true;
    kept = e;
  }
  return false;
}
