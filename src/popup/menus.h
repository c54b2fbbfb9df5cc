// The pop-up menus: the fast menu, the save action menu, the character-set, drawing-mode and
// drawing-tool menus.
#pragma once

struct EditorContext;
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/toolkit/command_processor.h"

// An item of the fast menu and the command it stands for.
struct FastMenuItem {
  std::string_view text;
  CommandCode code;
};

// The command of the chosen fast-menu item, or 0.
CommandCode FastMenu(std::span<const FastMenuItem> items);
// The save action: 1 none, 2 home, 3 clear screen; 0 when left without a choice.
std::uint16_t ActionMenu();
// Chooses CurrentSet from a list.
void CharSetMenu(EditorContext& ed);
// Chooses DrawMode from a list.
void DrawModeMenu(EditorContext& ed);
// Chooses the mouse's drawing tool from a list.
void DrawingToolMenu(EditorContext& ed);
