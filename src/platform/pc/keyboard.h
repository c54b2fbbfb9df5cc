// Reading keys and mouse buttons from the console.
#pragma once
#include "platform/pc/console.h"
#include "platform/pc/keys.h"

// Waits for the next key; with mouseButtons, a mouse button press counts as a key (its pseudo key
// word). Mouse moves, and buttons when they are not wanted, only move the pointer.
KeyWord ReadKeyWord(bool mouseButtons = false);
// Work for a pause in the input: while waiting for a key, once the input has been quiet for
// quietMs and wanted() says there is something to do, work() runs (the waiting then goes on).
// nullptr functions for none.
void SetIdleWork(unsigned quietMs, bool (*wanted)(), void (*work)());

// The mouse event of the button ReadKeyWord gave last (where, Shift, the pixel).
const ConsoleEvent& LastMouseEvent();
// Waits for the next event of any kind (keys, presses, motion, releases); the pointer follows.
ConsoleEvent ReadConsoleEvent();
// Gives an event back to the input: the next read takes it first.
void UnreadEvent(const ConsoleEvent& e);

// True when the key ReadKeyWord gave last was typed by a paste (a terminal's bracketed paste).
bool LastKeyPasted();
// True when the last key stands for a character code page 437 has no form for (typed as '?').
bool LastKeyUnshown();
// True when a key or mouse event is waiting.
bool KeyPressed();
// True when the next input waiting is Esc, which it takes; mouse moves before it only move the
// pointer, and any other key or button stays waiting for the next read. Never waits.
bool TakeEscape();
