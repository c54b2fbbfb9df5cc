// What the parts above the editor core ask of one another: the area commands, the screen-file
// commands and the pop-ups never call each other directly, only through these hooks, which the
// program connects at start-up.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/rect.h"

struct EditorHooks {
  // The Yes/No prompt: 1 Yes, 2 No, 0 left without an answer.
  std::uint16_t (*askYesNo)(std::string_view header, bool yesFirst) = nullptr;
  // The file-name prompt on the title line; false when left with Esc.
  bool (*askFileName)(std::string_view prompt, bool upperCase, bool trimBlanks, std::uint8_t maxLength,
                      std::string& name) = nullptr;
  // The save action menu: 1 none, 2 home, 3 clear screen, 0 left without a choice.
  std::uint16_t (*actionMenu)() = nullptr;
  // The screen-file picker over a pattern: the chosen file's full name, or empty.
  std::string (*pickScreenFile)(std::string_view pattern) = nullptr;
  // Marking a rectangle of the drawing; false when cancelled.
  bool (*markArea)(Rect& area) = nullptr;
  // A message in the message window under a header until the next key or mouse button, which it
  // takes; the screen is as before afterwards.
  void (*showNotice)(std::string_view text, std::string_view header) = nullptr;
};
