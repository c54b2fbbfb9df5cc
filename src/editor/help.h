// The help window: the command keys over the whole screen until any key is pressed.
#pragma once

struct EditorContext;
#include <span>
#include <string_view>

// One line of the key list: a key and what it does, and optionally a second pair beside it.
struct HelpLine {
  std::string_view key, description, secondKey, secondDescription;
};

// Shows the heading and the key lines, waits for one key and gives the screen back.
void ShowHelp(EditorContext& ed, std::span<const HelpLine> lines);
