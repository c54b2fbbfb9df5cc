// The pop-up menus: the fast menu, the save action menu, the character-set and drawing-mode menus.
#pragma once
#include <cstdint>

#include "platform/toolkit/command_processor.h"

// The command of the chosen fast-menu item, or 0.
CommandCode FastMenu();
// The save action: 1 none, 2 home, 3 clear screen; 0 when left without a choice.
std::uint16_t ActionMenu();
// Chooses CurrentSet from a list.
void CharSetMenu();
// Chooses DrawMode from a list.
void DrawModeMenu();
