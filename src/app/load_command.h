// The load command and screen-file reading.
#pragma once
#include <string_view>

#include "editor/editor_context.h"
#include "screenfile/music.h"
#include "screenfile/term_state.h"

// What one load leaves for the next: the position a file saved with ESC[s, and the music
// settings. Kept in conventional memory from start-up to exit.
struct LoadMemory {
  SavedCursor saved;
  MusicSettings music;
};

// Makes the load memory at start-up (loads then carry nothing over when there is no room), and
// gives it back at exit.
void StartLoads(LoadMemory*& loads);
void EndLoads(LoadMemory*& loads);

// Alt-L: asks for a name (through the picker for a pattern) and loads it.
void LoadCommand(EditorContext& ed, LoadMemory* loads);
// Clears the drawing and interprets the file's bytes onto it.
void LoadScreen(EditorContext& ed, LoadMemory* loads, std::string_view name);
