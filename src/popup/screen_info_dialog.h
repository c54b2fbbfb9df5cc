// Alt-T: the drawing's SAUCE record, its colour mode and its width in a form: title, author, group,
// the comment lines, iCE colours and the width in columns.
#pragma once
#include <optional>
#include <string_view>

#include "screenfile/screen_info.h"

struct EditorContext;

// Edits info in the form; false, and info as it was, when left with Esc. Accepting makes a record
// only when the drawing had one or a text was entered, so a drawing never gets a record nobody
// asked for; the iCE mode is the drawing's either way (and its record's flag). cols is the
// drawing's width, 1 to 1,000 columns: Enter on another text rings the bell and stays.
bool EditScreenInfo(ScreenInfo& info, int& cols);
// A width as the form reads it: 1 to 1,000 columns, digits only; nullopt for anything else.
std::optional<int> WidthOf(std::string_view text);

// The command: the form over the drawing's own record and width, the colour sample brought up to
// date. A narrower width cuts the cells beyond it (undo brings them back); a wider one adds blanks.
void ScreenInfoCommand(EditorContext& ed);
