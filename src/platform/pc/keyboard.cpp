/*
 * Turns the console's event stream into key words, moving the pointer along with mouse events on
 * the way. Reads go through NextEvent, which prefers the single event given back by UnreadEvent.
 * ReadKeyWord also records how its last event came about, for the LastKey queries and
 * LastMouseEvent; ReadConsoleEvent leaves those records alone.
 */
#include "platform/pc/keyboard.h"

#include "platform/pc/console.h"
#include "platform/pc/mouse.h"

namespace {
bool lastPasted = false;
bool lastUnshown = false;
unsigned idleQuietMs = 0;
bool (*idleWanted)() = nullptr;
void (*idleWork)() = nullptr;
ConsoleEvent lastMouse;
bool unread = false;
ConsoleEvent unreadEvent;

// The next event: the one given back, if any, else the console's.
ConsoleEvent NextEvent() {
  if (unread) {
    unread = false;
    return unreadEvent;
  }
  return Con().ReadEvent();
}
}  // namespace

void SetIdleWork(unsigned quietMs, bool (*wanted)(), void (*work)()) {
  idleQuietMs = quietMs;
  idleWanted = wanted;
  idleWork = work;
}

KeyWord ReadKeyWord(bool mouseButtons) {
  while (true) {
    UpdateScreen();
    // An event given back is unknown to the console, so it has to rule out the wait. After the
    // work the loop starts over, refreshing the screen and asking wanted() again.
    if (!unread && idleWanted && idleWork && idleWanted() && !Con().WaitForEvent(idleQuietMs)) {
      idleWork();
      continue;
    }
    ConsoleEvent e = NextEvent();
    lastPasted = e.pasted;
    lastUnshown = e.unshown;
    if (e.kind == ConsoleEvent::KeyPress) return e.key;
    MovePointer(e.x, e.y);
    if (e.kind == ConsoleEvent::MouseButton && mouseButtons) {
      lastMouse = e;
      return e.key;
    }
  }
}

const ConsoleEvent& LastMouseEvent() { return lastMouse; }

ConsoleEvent ReadConsoleEvent() {
  UpdateScreen();
  ConsoleEvent e = NextEvent();
  if (e.kind != ConsoleEvent::KeyPress) MovePointer(e.x, e.y);
  return e;
}

void UnreadEvent(const ConsoleEvent& e) {
  unread = true;
  unreadEvent = e;
}

bool LastKeyPasted() { return lastPasted; }

bool LastKeyUnshown() { return lastUnshown; }

bool KeyPressed() { return unread || Con().EventPending(); }

bool TakeEscape() {
  while (!unread && Con().EventPending()) {
    const ConsoleEvent e = Con().ReadEvent();
    if (e.kind == ConsoleEvent::MouseMove) {
      MovePointer(e.x, e.y);
      continue;
    }
    if (e.kind == ConsoleEvent::KeyPress && e.key == Key::Esc) return true;
    // This sets unread, which also ends the loop, so the one slot is never overwritten here.
    UnreadEvent(e);
  }
  return false;
}
