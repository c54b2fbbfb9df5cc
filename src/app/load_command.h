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

// Alt-L: asks first when the drawing changed since it was saved (No preselected), then for a name
// (through the picker for a pattern), and loads it; a name that cannot be loaded says why.
void LoadCommand(EditorContext& ed, LoadMemory* loads);
// True when a name given at start-up cannot be loaded and must say why (a directory, a device, a
// pipe); a missing name is a new drawing, a pattern opens the picker.
bool StartLoadFails(std::string_view name);
// Clears the drawing and interprets the file's bytes onto it.
void LoadScreen(EditorContext& ed, LoadMemory* loads, std::string_view name);
