#include "popup/menus.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "editor/editor_context.h"
#include "dialog/popup_list.h"

namespace {

constexpr std::array<std::string_view, 3> ActionItems = {" None", " Home", " Clear Screen"};
constexpr std::string_view NormalDrawMode = "    Normal";
constexpr std::uint16_t LineModeCount = 4;

// Runs one menu: a list with a scroll bar, no shadow, its interior as given, the mouse pointer
// set up. The chosen item, or 0.
std::uint16_t RunMenu(int x1, int y1, int x2, int y2, std::string_view header, std::uint16_t count, int width,
                      ItemProvider items, std::uint16_t first) {
  PopupList list{.x1 = x1, .y1 = y1, .x2 = x2, .y2 = y2, .header = header, .itemCount = count,
                 .itemWidth = width, .items = std::move(items), .firstItem = first, .fitHeight = false,
                 .scrollBar = true, .shadow = false, .mouse = ListMouse::Pointer};
  return RunPopupList(list).item;
}

// Two blanks and the ten characters of character set n, as the table holds them.
std::string CharSetItem(const EditorContext& ed, std::uint16_t n) {
  std::string item = "  ";
  item += ed.CharSetTable[n].View();
  return item;
}

}  // namespace

CommandCode FastMenu(std::span<const FastMenuItem> items) {
  // From row 5 down as far as row 24, then up as far as row 2: every item shows while they fit.
  const int count = static_cast<int>(items.size());
  const int y2 = std::min(24, 5 + count - 1), y1 = std::max(2, y2 - count + 1);
  std::uint16_t item = RunMenu(25, y1, 55, y2, "[ Velmor Fast Menu ]", static_cast<std::uint16_t>(count), 30,
                               [items](std::uint16_t i) { return std::string(items[i - 1].text); }, 1);
  return item ? items[item - 1].code : 0;
}

std::uint16_t ActionMenu() {
  return RunMenu(30, 10, 50, 13, "[ Action ]", ActionItems.size(), 15,
                 [](std::uint16_t i) { return std::string(ActionItems[i - 1]); }, 1);
}

void CharSetMenu(EditorContext& ed) {
  auto items = [&ed](std::uint16_t i) { return CharSetItem(ed, i); };
  if (std::uint16_t item = RunMenu(32, 5, 48, 20, "[ Ext Char Set ]", CharSetCount, 14, items,
                                   ed.CurrentSet))
    ed.CurrentSet = item;
}

void DrawModeMenu(EditorContext& ed) {
  auto items = [&ed](std::uint16_t i) { return i <= LineModeCount ? CharSetItem(ed, i) : std::string(NormalDrawMode); };
  if (std::uint16_t item = RunMenu(32, 10, 48, 14, "[ Drawing Mode ]", LineModeCount + 1, 15, items,
                                   ed.DrawMode))
    ed.DrawMode = item;
}

void DrawingToolMenu(EditorContext& ed) {
  auto items = [](std::uint16_t i) { return "  " + std::string(ToolNames[i - 1]); };
  const std::uint16_t current = static_cast<std::uint16_t>(static_cast<int>(ed.tools.tool) + 1);
  if (std::uint16_t item = RunMenu(31, 8, 49, 16, "[ Drawing Tool ]", ToolCount, 17, items, current))
    ChooseTool(ed, static_cast<Tool>(item - 1));
}
