// The commands that change the drawing colour, and the colour grid.
#pragma once
#include <cstdint>
#include <string_view>

// Makes a the drawing colour and shows it in the colour sample.
void SetCurrentAttr(std::uint8_t a);
// The colour grid with its interior corner at (x0, y0); Esc gives back initial. In iCE colours it
// offers sixteen backgrounds (bit 7 a bright one), centred on the screen when it is too wide for x0.
std::uint8_t PickColor(int x0, int y0, std::uint8_t initial, std::string_view header);
void ChooseColorCommand();      // Alt-A
void TakeAttrUnderCursor();     // Alt-U
void ToggleBlink();             // Alt-B
void ReverseAttr();             // Alt-R
void ToggleIntensity();         // Alt-I
