// The load command and screen-file reading.
#pragma once
#include <string_view>

// Alt-L: asks for a name (through the picker for a pattern) and loads it.
void LoadCommand();
// Clears the editing window and interprets the file's bytes onto it.
void LoadScreen(std::string_view name);
