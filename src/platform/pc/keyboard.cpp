#include "platform/pc/keyboard.h"

#include "platform/pc/console.h"
#include "platform/pc/mouse.h"

namespace {
bool lastPasted = false;
bool lastUnshown = false;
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
    ConsoleEvent e = Con().ReadEvent();
    lastPasted = e.pasted;
    lastUnshown = e.unshown;
    if (e.kind == ConsoleEvent::KeyPress) return e.key;
    MovePointer(e.x, e.y);
    if (e.kind == ConsoleEvent::MouseButton && mouseButtons) return e.key;
  }
}

bool LastKeyPasted() { return lastPasted; }

bool LastKeyUnshown() { return lastUnshown; }

bool KeyPressed() { return Con().EventPending(); }
