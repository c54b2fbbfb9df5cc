/*
 * Tallies unshown keys in the caller's counter across calls, then reports them in one notice.
 */
#include "app/unshown_keys.h"

#include <string>

#include "platform/pc/keyboard.h"
#include "dialog/prompts.h"

void NoteUnshownKeys(std::size_t& count) {
  if (LastKeyUnshown()) ++count;
  // With pasted keys still waiting, the count carries over to a later call.
  if (count == 0 || (LastKeyPasted() && KeyPressed())) return;
  const std::string what = count == 1 ? "1 character" : std::to_string(count) + " characters";
  ShowNotice(what + " had no form in code page 437 and " + (count == 1 ? "was" : "were") + " typed as ?",
             "[ Not Shown ]");
  count = 0;
}
