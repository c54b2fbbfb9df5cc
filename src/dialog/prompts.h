// The small pop-ups that ask the user: Yes/No, a file name, and a message window.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/toolkit/window.h"

// 1 for Yes, 2 for No, 0 when left without an answer.
std::uint16_t AskYesNo(std::string_view header, bool yesFirst);
// Edits name on the top screen row behind the prompt; false only when left with Esc.
bool AskFileName(std::string_view prompt, bool upperCase, bool trimBlanks, std::uint8_t maxLength,
                 std::string& name);
// The message window: a text under a header, shown while the object lives (during a slow step);
// the cursor shape from before comes back with it.
class ShownMessage {
 public:
  ShownMessage(std::string_view text, std::string_view header);
  ~ShownMessage();
  ShownMessage(const ShownMessage&) = delete;
  ShownMessage& operator=(const ShownMessage&) = delete;

 private:
  std::uint8_t cursor_;
  Owned<Window> window_;
};
// The message window until the next key or mouse button, which it takes.
void ShowNotice(std::string_view text, std::string_view header);
