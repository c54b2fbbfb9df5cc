// The small pop-ups that ask the user: Yes/No, a file name, and a message window.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// 1 for Yes, 2 for No, 0 when left without an answer.
std::uint16_t AskYesNo(std::string_view header, bool yesFirst);
// Edits name on the top screen row behind the prompt; false only when left with Esc.
bool AskFileName(std::string_view prompt, bool upperCase, bool trimBlanks, std::uint8_t maxLength,
                 std::string& name);
void ShowMessage(std::string_view text, std::string_view header);
void HideMessage();
// The message window until the next key or mouse button, which it takes.
void ShowNotice(std::string_view text, std::string_view header);
