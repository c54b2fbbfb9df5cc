// The toolkit's single-choice pick list: a framed window of items laid out in columns, a
// highlight bar moved by keys and the mouse, and an optional scroll bar on the right frame line.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/toolkit/color_set.h"
#include "platform/toolkit/command_processor.h"
#include "platform/toolkit/window.h"

// The text of an item (numbered from 1).
using ItemProvider = std::function<std::string(std::uint16_t item)>;
// True for an item shown in the alternate colours.
using ItemTest = std::function<bool(std::uint16_t item)>;

enum PickOption : unsigned {
  PickFitHeight = 1,  // the interior shrinks to the rows the items need
  PickScrollBar = 2,  // a vertical scroll bar on the right frame line
  PickShadow = 4,     // the frame casts a shadow
};

// The commands of a pick list's keys; codes from 200 up are free for the caller's exit keys.
namespace PickCmd {
constexpr CommandCode Up = 10, Down = 11, Left = 12, Right = 13, PgUp = 14, PgDn = 15, Home = 16,
                      End = 17, Select = 18, Exit = 19, Click = 20, QuickPrefix = 21;
}

class PickList {
 public:
  PickList() = default;  // made only through Create
  PickList(const PickList&) = delete;
  PickList& operator=(const PickList&) = delete;
  // Makes a list on the interior (x1, y1)-(x2, y2) with a double-line frame and the header;
  // nullptr when the arena has no room.
  static PickList* Create(int x1, int y1, int x2, int y2, const ColorSet& colors, unsigned options,
                          std::string_view header, std::uint16_t itemCount, int itemWidth, ItemProvider items);
  // Erases the list if it is on screen and gives its memory back; nullptr is ignored.
  static void Dispose(PickList* list);

  // Shows alternate items (those the test accepts) in the alternate colours.
  void SetAlternate(ItemTest isAlternate) { isAlternate_ = std::move(isAlternate); }
  // A key that ends the list at once with the command (200 or above); false when no room.
  bool AddExitKey(KeyWord key, CommandCode cmd);
  // Reads the mouse buttons as keys while the list runs, and shows the pointer when a mouse is present.
  void SetMouseButtons(bool on);
  // Gives the list a new number of items and lays them out again; Draw then shows them. With
  // fit height the interior takes the rows they need, up to the height it was created with.
  void SetItemCount(std::uint16_t count);
  // Puts a new header on the top frame line, in the attribute (the old header's cells go).
  void SetHeader(std::string_view header, ColorPair attr);

  // Opens the window, draws the items and puts the highlight on item first.
  void Draw(std::uint16_t first);
  // Reads keys and acts on them until the user chooses an item or leaves the list.
  void Process();
  // Removes the window; the screen beneath comes back.
  void Erase();

  // What ended the list: PickCmd::Select, PickCmd::Exit or an exit key's command.
  CommandCode LastCommand() const { return lastCommand_; }
  // The chosen item, or 0 when the list ended without a choice.
  std::uint16_t Choice() const { return lastCommand_ == PickCmd::Select ? current_ : 0; }
  // The highlighted item.
  std::uint16_t Current() const { return current_; }
  // The list row shown on the first interior row.
  int TopRow() const { return topRow_; }
  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  const Window& Win() const { return *window_; }

 private:
  // The item at a column and list row, or 0 when that cell holds none.
  std::uint16_t ItemAt(int column, int row) const;
  // The column and the list row an item stands in.
  int ColumnOf(std::uint16_t item) const { return (item - 1) / rows_ + 1; }
  int RowOf(std::uint16_t item) const { return (item - 1) % rows_ + 1; }
  // The last column holding an item on a list row.
  int LastColumnOn(int row) const;
  // True when the interior shows every row, so the highlight wraps instead of scrolling.
  bool AllRowsFit() const { return rows_ <= visibleRows_; }
  // The top row that shows the list's last row at the interior's bottom.
  int LastTopRow() const { return rows_ > visibleRows_ ? rows_ - visibleRows_ + 1 : 1; }

  // Fills the key tables with the list's keys.
  void BindKeys();
  void Act(CommandCode cmd);
  // Highlights an item (0 is ignored), scrolling it into view.
  void MoveTo(std::uint16_t item);
  // The movement keys, by the rules for lists that fit and lists that scroll.
  void MoveUp();
  void MoveDown();
  void MoveLeft();
  void MoveRight();
  void PageUp();
  void PageDown();
  // A left click: true when it chose the highlighted item.
  bool Click();
  void ClickScrollBar(int y);
  // Scrolls so that the highlighted row is on screen.
  void KeepCurrentVisible();
  // Draws the shown rows of items, and the scroll bar.
  void Redraw();
  // Draws one item cell in its colour, or a blank cell where there is no item.
  void DrawItem(int column, int windowRow);
  void DrawScrollBar();
  int SliderRow() const;

  Window* window_ = nullptr;
  ColorSet colors_{};
  unsigned options_ = 0;
  std::uint16_t count_ = 0;
  int itemWidth_ = 1;
  int columns_ = 1, rows_ = 1, visibleRows_ = 1;
  int createdRows_ = 1;  // the interior's height as asked at Create
  int topRow_ = 1;
  std::uint16_t current_ = 1;
  CommandCode lastCommand_ = 0;
  bool mouseButtons_ = false;
  ItemProvider items_;
  ItemTest isAlternate_;
  static constexpr std::size_t KeyRoom = 160, QuickKeyRoom = 32;
  std::uint8_t keyTable_[KeyRoom] = {};
  std::uint8_t quickTable_[QuickKeyRoom] = {};  // the second keys after Ctrl-Q
  CommandProcessor keys_{keyTable_, KeyRoom};
  CommandProcessor quickKeys_{quickTable_, QuickKeyRoom};
};
