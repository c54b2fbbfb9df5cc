// The framed single-choice list that all menus, lists and the Yes/No prompt are made of, and the
// one colour scheme of every pop-up.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/toolkit/color_set.h"
#include "platform/toolkit/command_processor.h"
#include "platform/pc/keys.h"
#include "platform/toolkit/pick_list.h"

inline constexpr ColorSet PopupColors{
    .text = {0x1E, 0x0F},
    .selected = {0x3E, 0x70},
    .altText = {0x1F, 0x0F},
    .altSelected = {0x3F, 0x70},
    .frame = {0x1F, 0x07},
    .header = {0x1F, 0x70},
    .liveHeader = {0x3F, 0x70},
    .shadow = {0x08, 0x0F},
    .scrollTrack = {0x13, 0x07},
    .scrollSlider = {0x13, 0x0F},
    .scrollArrows = {0x30, 0x70},
    .promptText = {0x17, 0x07},
    .fieldEdit = {0x31, 0x0F},
    .fieldControl = {0x1E, 0x0F},
    .pointer = {0x4F, 0x70},
};

// How a list takes the mouse when a driver is present.
enum class ListMouse {
  Off,      // buttons only move the pointer
  Buttons,  // buttons are read as keys; the pointer keeps its shape
  Pointer,  // the pointer becomes ♦ in the pointer colour, and buttons are read as keys
};

// A list's properties; the rectangle is the interior, in screen coordinates.
struct PopupList {
  int x1, y1, x2, y2;
  std::string_view header;
  std::uint16_t itemCount;
  int itemWidth;
  ItemProvider items;
  std::uint16_t firstItem = 1;
  bool fitHeight = false;
  bool scrollBar = false;
  bool shadow = false;
  ListMouse mouse = ListMouse::Pointer;
};

// A key that ends the list at once with its command (200 or above).
struct ExitKey {
  KeyWord key;
  CommandCode cmd;
};

struct PopupResult {
  std::uint16_t item;    // the chosen item, or 0 for no choice
  CommandCode command;   // what ended the list: PickCmd::Select, PickCmd::Exit or an exit key's command
};

// Opens the list, runs it until the user chooses or leaves, and closes it. When the list cannot
// be created the program ends with exit code 0.
PopupResult RunPopupList(const PopupList& list, std::span<const ExitKey> exitKeys = {});
