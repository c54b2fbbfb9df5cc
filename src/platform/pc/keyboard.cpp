#include "platform/pc/keyboard.h"

#include "platform/pc/console.h"
#include "platform/pc/mouse.h"

KeyWord ReadKeyWord(bool mouseButtons) {
  while (true) {
    ConsoleEvent e = Con().ReadEvent();
    if (e.kind == ConsoleEvent::KeyPress) return e.key;
    MovePointer(e.x, e.y);
    if (e.kind == ConsoleEvent::MouseButton && mouseButtons) return e.key;
  }
}

bool KeyPressed() { return Con().EventPending(); }
