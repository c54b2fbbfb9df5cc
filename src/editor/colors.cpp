#include "editor/colors.h"

#include <cstddef>
#include <string>

#include "platform/base/colour.h"

#include "editor/screen_windows.h"
#include "editor/editor_context.h"
#include "platform/toolkit/command_processor.h"
#include "platform/pc/console.h"
#include "platform/pc/keys.h"
#include "platform/pc/mouse.h"
#include "platform/toolkit/entry_field.h"
#include "platform/toolkit/window.h"

namespace {

constexpr int ForegroundCount = 16;
// The grid's interior beyond its corner (x0, y0): four columns for each background and one, by
// 18 rows.
constexpr int GridHeight = 18;

// The backgrounds the grid offers: eight, or sixteen while the drawing is in iCE colours, where
// bit 7 makes a background bright.
int BackgroundCount(const EditorContext& ed) { return ed.Info->iceColors ? 16 : 8; }
int GridWidth(int backgrounds) { return 4 * backgrounds + 1; }

constexpr FrameChars GridFrame{0xD5, 0xB8, 0xD4, 0xBE, 0xCD, 0xB3};  // ╒ ╕ ╘ ╛ ═ │
constexpr WindowColors GridColors{{0x07, 0x07}, {0x0F, 0x0F}, {0x0F, 0x0F}, {0x08, 0x0F}};
constexpr WindowColors BoxColors{{0x0F, 0x0F}, {0x0F, 0x0F}, {0x0F, 0x0F}, {0x08, 0x0F}};

constexpr std::size_t GridKeyTableRoom = 150;

// The commands of the grid's own key table.
namespace GridCmd {
constexpr CommandCode Accept = 3, Cancel = 4, Click = 6, First = 8, Last = 9, Left = 10, Right = 11, Up = 12,
                      Down = 13, Exact = 14;
}

// A cell of the grid: background column 0-7 and foreground row 0-15.
struct GridCell {
  int bg, fg;
  friend bool operator==(const GridCell&, const GridCell&) = default;
};

GridCell CellOf(std::uint8_t attr, int backgrounds) { return {(attr >> 4) & (backgrounds - 1), attr & 15}; }
std::uint8_t AttrOf(GridCell c) { return static_cast<std::uint8_t>(c.fg + 16 * c.bg); }

// Screen column and row of the first interior cell of the selection box over a grid cell.
int BoxX(int x0, GridCell c) { return x0 + 4 * c.bg + 1; }
int BoxY(int y0, GridCell c) { return y0 + c.fg + 1; }

// Writes the 128 stars, each in its own attribute, into the current (grid) window.
void DrawGrid(int backgrounds) {
  for (int bg = 0; bg < backgrounds; ++bg)
    for (int fg = 0; fg < ForegroundCount; ++fg) {
      SetDrawingOutputAttr(AttrOf({bg, fg}));
      GotoXY(4 * bg + 2, fg + 2);
      CursorWrite(" * ");
    }
}

// The grid cell under the mouse pointer; false when the pointer is on none. Each cell owns the four
// screen columns from the blank left of its star, so the grid's last interior column owns none.
bool CellAtPointer(int x0, int y0, int backgrounds, GridCell& cell) {
  int dx = PointerX() - x0;
  int row = PointerY() - y0 - 1;
  if (dx < 0 || dx / 4 >= backgrounds || row < 0 || row >= ForegroundCount) return false;
  cell = {dx / 4, row};
  return true;
}

// The grid's keys and their commands.
constexpr KeyBinding GridBindings[] = {
    {Key::Enter, GridCmd::Accept}, {Key::Esc, GridCmd::Cancel}, {Key::Up, GridCmd::Up},
    {Key::Down, GridCmd::Down},    {Key::Left, GridCmd::Left},  {Key::Right, GridCmd::Right},
    {Key::Home, GridCmd::First},   {Key::End, GridCmd::Last},  {'#', GridCmd::Exact},
};

constexpr EntryFieldColors ExactFieldColors{{0x1F, 0x70}, {0x1E, 0x70}};

// Asks for an exact foreground and background, each as #RRGGBB (Tab, Up and Down go from one to
// the other; Enter takes both once both are colours); false when left with Esc.
bool AskExactColors(Rgb& fg, Rgb& bg) {
  Owned<Window> form(Window::Create(22, 10, 58, 11, BoxColors, WinFramed | WinClear | WinExplode, GridFrame,
                                    "[ Exact Color ]"));
  if (!form) return false;
  form->Draw();
  std::string texts[2] = {HexColor(fg.Value()).data(), HexColor(bg.Value()).data()};
  for (int row : {1, 2}) {
    GotoXY(2, row);
    CursorWrite(row == 1 ? "Foreground  #RRGGBB: " : "Background  #RRGGBB: ");
    CursorWrite(texts[row - 1]);
  }
  EntryField foreField(*form, 1, 23, 8, 7, ExactFieldColors, true), backField(*form, 2, 23, 8, 7, ExactFieldColors, true);
  constexpr KeyWord leave[] = {Key::Tab, Key::Up, Key::Down};
  int at = 0;
  while (true) {
    const KeyWord key = (at == 0 ? foreField : backField).EditUntil(texts[at], leave);
    if (key == Key::Esc) break;
    if (key != Key::Enter) {
      at ^= 1;
      continue;
    }
    const std::int64_t colours[2] = {ParseHexColor(texts[0]), ParseHexColor(texts[1])};
    if (colours[0] < 0 || colours[1] < 0) {
      Bell();
      at = colours[0] < 0 ? 0 : 1;
      continue;
    }
    fg = Rgb::Of(static_cast<std::uint32_t>(colours[0]));
    bg = Rgb::Of(static_cast<std::uint32_t>(colours[1]));
    form->Erase();
    return true;
  }
  form->Erase();
  return false;
}

// Moves the selection with keys and clicks until it is accepted (true) or cancelled (false); "#"
// asks for exact colours instead, which then are the choice (exact set).
bool RunGridLoop(Window& box, int x0, int y0, int backgrounds, GridCell& sel, Ink& exact) {
  std::uint8_t table[GridKeyTableRoom + 1] = {};
  CommandProcessor cp(table, GridKeyTableRoom);
  cp.SetControlCharsTyped(true);
  BindMouseButtons(cp, GridCmd::Cancel, GridCmd::Click);
  cp.AddCommands(GridBindings);
  bool done = false, cancelled = false;
  while (!done) {
    KeyWord key = 0;
    GridCell clicked{};
    switch (cp.GetCommand(key)) {
      case GridCmd::Accept: done = true; break;
      case GridCmd::Cancel: done = cancelled = true; break;
      case GridCmd::Click:
        if (CellAtPointer(x0, y0, backgrounds, clicked)) {
          done = clicked == sel;
          sel = clicked;
        }
        break;
      case GridCmd::First: sel = {0, 0}; break;
      case GridCmd::Last: sel = {backgrounds - 1, ForegroundCount - 1}; break;
      case GridCmd::Left: sel.bg = (sel.bg - 1) & (backgrounds - 1); break;
      case GridCmd::Right: sel.bg = (sel.bg + 1) & (backgrounds - 1); break;
      case GridCmd::Up: sel.fg = (sel.fg - 1) & 15; break;
      case GridCmd::Down: sel.fg = (sel.fg + 1) & 15; break;
      case GridCmd::Exact:
        if (AskExactColors(exact.fg, exact.bg)) done = exact.exact = true;
        break;
      default: Bell(); break;
    }
    box.MoveTo(BoxX(x0, sel), BoxY(y0, sel));
    ShowPointerIfMouse();
  }
  return !cancelled;
}

}  // namespace

void SetCurrentAttr(EditorContext& ed, std::uint8_t a) { SetCurrentInk(ed, Ink{a}); }

void SetCurrentInk(EditorContext& ed, const Ink& ink) {
  ed.InkExact = ink.exact;
  ed.InkFg = ink.exact ? ink.fg : Rgb{};
  ed.InkBg = ink.exact ? ink.bg : Rgb{};
  const std::uint8_t a = ink.exact ? NearestAttr(ink.fg.Value(), ink.bg.Value(), ed.Info->palette, ed.Info->iceColors) : ink.attr;
  SetOutputAttr(a);
  ed.EditWindow->SetTextAttr(a, a);
  ShowColorSample(ed);
}

std::uint8_t PickColor(const EditorContext& ed, int x0, int y0, std::uint8_t initial, std::string_view header) {
  const Ink chosen = PickInk(ed, x0, y0, Ink{initial}, header);
  return chosen.exact ? initial : chosen.attr;
}

Ink PickInk(const EditorContext& ed, int x0, int y0, const Ink& initial, std::string_view header) {
  const int backgrounds = BackgroundCount(ed);
  // The wider grid of iCE colours is centred when it would not fit from x0.
  if (x0 + GridWidth(backgrounds) > ScreenCols) x0 = (ScreenCols - GridWidth(backgrounds)) / 2 + 1;
  GridCell sel = CellOf(initial.attr, backgrounds);
  Ink exact = initial;
  if (!exact.exact) {
    exact.fg = Rgb::Of(ForegroundOf(Cell{' ', initial.attr}, ed.Info->palette));
    exact.bg = Rgb::Of(BackgroundOf(Cell{' ', initial.attr}, ed.Info->palette, ed.Info->iceColors));
  }
  exact.exact = false;
  Owned<Window> grid(Window::Create(x0, y0, x0 + GridWidth(backgrounds) - 1, y0 + GridHeight - 1, GridColors,
                                    WinFramed | WinClear | WinExplode | WinHideCursor, GridFrame, header));
  if (!grid) return initial;
  Owned<Window> box(Window::Create(BoxX(x0, sel), BoxY(y0, sel), BoxX(x0, sel) + 2, BoxY(y0, sel), BoxColors,
                                   WinFramed | WinHideCursor, SingleFrame));
  if (!box) return initial;
  grid->Draw();
  DrawGrid(backgrounds);
  box->Draw();
  const bool accepted = RunGridLoop(*box, x0, y0, backgrounds, sel, exact);
  box->Erase();
  grid->Erase();
  if (!accepted) return initial;
  if (!exact.exact) return Ink{AttrOf(sel)};
  exact.attr = NearestAttr(exact.fg.Value(), exact.bg.Value(), ed.Info->palette, ed.Info->iceColors);
  return exact;
}

void ChooseColorCommand(EditorContext& ed) { SetCurrentInk(ed, PickInk(ed, 25, 6, CurrentInk(ed), "[ Pick Color ]")); }

void TakeAttrUnderCursor(EditorContext& ed) {
  HiddenPointer hidden;
  SelectEditWindow(ed);
  const DocumentView& view = *ed.View;
  SetCurrentInk(ed, InkOf(view.Doc().At(view.CursorX(), view.CursorY())));
}

void ToggleBlink(EditorContext& ed) { SetCurrentAttr(ed, CurrentAttr(ed) ^ 0x80); }

void ReverseAttr(EditorContext& ed) {
  const Ink ink = CurrentInk(ed);
  SetCurrentInk(ed, Ink{ReversedAttr(ink.attr), ink.exact, ink.bg, ink.fg});
}

void ToggleIntensity(EditorContext& ed) { SetCurrentAttr(ed, CurrentAttr(ed) ^ 0x08); }
