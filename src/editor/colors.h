// The commands that change the drawing colour, and the colour grid.
#pragma once

struct EditorContext;
#include <cstdint>

#include "platform/base/cell.h"
#include <string_view>

// Makes a the drawing colour and shows it in the colour sample.
void SetCurrentAttr(EditorContext& ed, std::uint8_t a);
// Makes the ink the drawing colour: a palette attribute, or exact colours (shown in the colour
// sample as their nearest attribute).
void SetCurrentInk(EditorContext& ed, const Ink& ink);
// The colour grid with its interior corner at (x0, y0); Esc gives back initial. In iCE colours it
// offers sixteen backgrounds (bit 7 a bright one), centred on the screen when it is too wide for x0.
// Exact colours chosen there ("#": a #RRGGBB foreground and background) leave initial as it is.
std::uint8_t PickColor(const EditorContext& ed, int x0, int y0, std::uint8_t initial, std::string_view header);
// The colour grid as PickColor, where "#" gives exact colours (starting from initial's), the
// attribute their nearest.
Ink PickInk(const EditorContext& ed, int x0, int y0, const Ink& initial, std::string_view header);
void ChooseColorCommand(EditorContext& ed);      // Alt-A
void TakeAttrUnderCursor(EditorContext& ed);     // Alt-U
void ToggleBlink(EditorContext& ed);             // Alt-B
void ReverseAttr(EditorContext& ed);             // Alt-R
void ToggleIntensity(EditorContext& ed);         // Alt-I
