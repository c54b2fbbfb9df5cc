/*
 * Runs one framed pick list from creation to erasure and hands back the choice with the command
 * that ended it. The list's properties become option bits, and the mouse is set up only once the
 * list is drawn.
 */
#include "dialog/popup_list.h"

#include "platform/pc/console.h"
#include "platform/pc/mouse.h"
#include "platform/toolkit/window.h"

namespace {

constexpr std::uint8_t PointerChar = 4;  // ♦

// The pick-list options for a list's properties.
unsigned ListOptions(const PopupList& list) {
  return (list.fitHeight ? unsigned{PickFitHeight} : 0u) | (list.scrollBar ? unsigned{PickScrollBar} : 0u) |
         (list.shadow ? unsigned{PickShadow} : 0u);
}

// Lets the list read the mouse buttons, setting the pointer up first when asked.
void SetUpMouse(PickList& pick, ListMouse mouse) {
  // Without a mouse this does nothing, so callers may ask for one regardless.
  if (mouse == ListMouse::Off || !MousePresent()) return;
  if (mouse == ListMouse::Pointer) SetTextPointer(PointerChar, PopupColors.pointer.color, PopupColors.pointer.mono);
  pick.SetMouseButtons(true);
}

}  // namespace

PopupResult RunPopupList(const PopupList& list, std::span<const ExitKey> exitKeys) {
  Owned<PickList> pick(PickList::Create(list.x1, list.y1, list.x2, list.y2, PopupColors, ListOptions(list),
                                        list.header, list.itemCount, list.itemWidth, list.items));
  if (!pick) Halt(0);
  for (const ExitKey& k : exitKeys) pick->AddExitKey(k.key, k.cmd);
  pick->Draw(list.firstItem);
  SetUpMouse(*pick, list.mouse);
  pick->Process();
  // Both values are copied out while the list still exists; its owner lets go of it at the return.
  PopupResult result{pick->Choice(), pick->LastCommand()};
  pick->Erase();
  return result;
}
