// The commands that change the drawing colour, and the colour grid.
#pragma once

struct EditorContext;
#include <cstdint>
#include <string_view>

// Makes a the drawing colour and shows it in the colour sample.
void SetCurrentAttr(EditorContext& ed, std::uint8_t a);
// The colour grid with its interior corner at (x0, y0); Esc gives back initial. In iCE colours it
// offers sixteen backgrounds (bit 7 a bright one), centred on the screen when it is too wide for x0.
std::uint8_t PickColor(const EditorContext& ed, int x0, int y0, std::uint8_t initial, std::string_view header);
void ChooseColorCommand(EditorContext& ed);      // Alt-A
void TakeAttrUnderCursor(EditorContext& ed);     // Alt-U
void ToggleBlink(EditorContext& ed);             // Alt-B
void ReverseAttr(EditorContext& ed);             // Alt-R
void ToggleIntensity(EditorContext& ed);         // Alt-I
