// Alt-T: the drawing's SAUCE record and its colour mode in a form: title, author, group, the
// comment lines and iCE colours.
#pragma once

struct EditorContext;
#include "screenfile/screen_info.h"

// Edits info in the form; false, and info as it was, when left with Esc. Accepting makes a record
// only when the drawing had one or a text was entered, so a drawing never gets a record nobody
// asked for; the iCE mode is the drawing's either way (and its record's flag).
bool EditScreenInfo(ScreenInfo& info);

// The command: the form over the drawing's own record, the colour sample brought up to date.
void ScreenInfoCommand(EditorContext& ed);
