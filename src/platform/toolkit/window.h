// Windows of the text-mode toolkit: a rectangle of the screen with an optional frame, header and
// shadow, which saves the cells it covers when drawn and gives them back when erased.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/base/rect.h"
#include "platform/pc/video.h"

// An attribute for colour screens and its counterpart for monochrome screens.
struct ColorPair {
  std::uint8_t color;
  std::uint8_t mono;
  // The value that fits the screen in use.
  std::uint8_t Value() const;
};

struct WindowColors {
  ColorPair text{0x07, 0x07};
  ColorPair frame{0x07, 0x07};
  ColorPair header{0x07, 0x07};
  ColorPair shadow{0x08, 0x0F};
};

// Frame characters: corners, then the horizontal and the vertical line.
struct FrameChars {
  std::uint8_t upperLeft, upperRight, lowerLeft, lowerRight, horizontal, vertical;
};
constexpr FrameChars SingleFrame{0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3};
constexpr FrameChars DoubleFrame{0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA};

enum WindowOption : unsigned {
  WinFramed = 1,      // a frame one cell outside the interior
  WinClear = 2,       // the interior is cleared to the text attribute when first drawn
  WinShadow = 4,      // a shadow two columns right and one row below the frame
  WinExplode = 8,     // opens and closes growing from and shrinking to its centre
  WinHideCursor = 16, // the text cursor is hidden while the window is current
};

class Window {
 public:
  Window() = default;  // made only through Create
  // Makes a window on the interior (x1, y1)-(x2, y2), 1-based screen coordinates; its save area
  // comes from the arena. nullptr when there is no room.
  static Window* Create(int x1, int y1, int x2, int y2, const WindowColors& colors, unsigned options,
                        const FrameChars& frame = SingleFrame, std::string_view header = {});
  // Erases the window if it is on screen and gives its memory back; nullptr is ignored.
  static void Dispose(Window* w);

  // Shows the window for the first time: saves the covered cells and the output state, clears,
  // draws frame, header and shadow, and makes it current.
  void Draw();
  // Makes the window current: output goes to its interior in its text attribute, the cursor
  // returns to its remembered position and shape.
  void Select();
  // Removes the window and gives back the covered cells and the output state from before Draw.
  void Erase();
  // Moves a drawn window so that its interior's upper-left corner is at (x1, y1).
  void MoveTo(int x1, int y1);
  // Moves the interior's lower-right corner to (x2, y2), keeping the upper-left one; a drawn
  // window is painted again at its new size. The save area stays the one made by Create, so a
  // window shrinks and grows back up to its first size; false (nothing changes) beyond that.
  bool Resize(int x2, int y2);
  // Lays a drawn window of the screen's bottom layer (no frame, no shadow) out anew when the
  // screen's size changes: its lower-right corner goes to (x2, y2), cut at the screen's edges, and
  // its save area is made anew for that size, keeping what it held. The cells it covers anew show
  // fill (a window that clears itself), beneath any window drawn after it; windows drawn over it
  // stay as they are. False, and nothing changes, without the memory for the new save area.
  bool Relayout(int x2, int y2, Cell fill);
  // Sets the text attribute (colour and monochrome values).
  void SetTextAttr(std::uint8_t color, std::uint8_t mono);
  std::uint8_t TextAttr() const { return colors_.text.Value(); }
  // Writes the header centred on the top frame line.
  void SetHeader(std::string_view header, ColorPair attr);
  // Draws the frame again (after something wrote over it).
  void DrawFrame();

  int X1() const { return x1_; }
  int Y1() const { return y1_; }
  int X2() const { return x2_; }
  int Y2() const { return y2_; }
  int Width() const { return x2_ - x1_ + 1; }
  int Height() const { return y2_ - y1_ + 1; }
  bool IsDrawn() const { return drawn_; }
  bool IsCurrent() const;
  bool HidesCursor() const { return (options_ & WinHideCursor) != 0; }
  const FrameChars& Frame() const { return frame_; }
  const WindowColors& Colors() const { return colors_; }
  // The window's cursor, 1-based in the window: where the hardware cursor is while the window is
  // current, else where it will come back to. SetCursor ignores a position outside the window.
  int CursorCol() const;
  int CursorRow() const;
  void SetCursor(int col, int row);

 private:
  void SaveCovered();
  void RestoreCovered();
  void Paint();
  void Explode(bool opening);
  void RememberCursor();
  friend void SelectWholeScreen();
  friend void PutCellsBeneath(const Window& base, int x, int y, std::span<const Cell> cells);
  // The cells of the outer rectangle.
  std::size_t OuterCells() const;
  // The save area's cell for screen position (x, y) of the rectangle it saved.
  Cell& SavedCell(int x, int y);
  // The outer rectangle: interior plus frame and shadow.
  Rect OuterRect() const;
  int OuterX1() const;
  int OuterY1() const;
  int OuterX2() const;
  int OuterY2() const;

  int x1_ = 1, y1_ = 1, x2_ = 1, y2_ = 1;
  WindowColors colors_;
  unsigned options_ = 0;
  FrameChars frame_ = SingleFrame;
  char header_[81] = {};
  std::uint8_t headerLen_ = 0;
  bool drawn_ = false;
  int curX_ = 1, curY_ = 1;  // remembered cursor, window coordinates
  // State in force before Draw, given back by Erase.
  Window* prevWindow_ = nullptr;
  std::uint8_t prevAttr_ = 0;
  int prevCursorX_ = 1, prevCursorY_ = 1;
  std::uint8_t prevShape_ = 0;
  Cell* saved_ = nullptr;  // covered cells, outer rectangle, row by row
  Rect savedRect_;         // the rectangle saved_ holds (the outer one when it was saved)
  bool covering_ = false;  // saved_ holds what the window covers (from its drawing to its erasing)
  unsigned long drawOrder_ = 0;  // windows drawn later cover windows drawn earlier
  std::size_t savedCells_ = 0;  // room in the save area (the outer rectangle at Create)
};

// Owns a toolkit object made by its Create and disposes of it on every way out.
template <class T>
struct DisposeToolkitObject {
  void operator()(T* object) const { T::Dispose(object); }
};
template <class T>
using Owned = std::unique_ptr<T, DisposeToolkitObject<T>>;

// ---- Output state: the current window, the output attribute and the hardware cursor. ----

// The current window, or nullptr when output goes to the whole screen.
Window* CurrentWindow();
std::uint8_t OutputAttr();
// The output attribute in the screen's own colours, or in the drawing's (what shows a drawing
// colour: the colour sample, the colour grid).
void SetOutputAttr(std::uint8_t attr);
void SetDrawingOutputAttr(std::uint8_t attr);
// Moves the cursor to (col, row) of the current window; a position outside it is ignored.
void GotoXY(int col, int row);
int WhereX();
int WhereY();
// The attribute of the screen cell under the cursor.
std::uint8_t AttrUnderCursor();
// Blanks the current window in the output attribute and homes the cursor.
void ClrScr();
// Writes text at the cursor like a teletype: wraps, scrolls, and acts on 7, 8, 10 and 13.
void CursorWrite(std::string_view text);
// Sets the cursor shape: 0 normal underline, 1 half block, 2 full block, 3 hidden. A window that
// hides the cursor keeps it hidden while it is current.
void CursorShape(std::uint8_t shape);
// The current cursor shape classified as 0 to 3 (the simulated cursor is always one of these).
std::uint8_t CurrentCursorShape();
// Makes the whole screen the output window: no window is current any more (the current one
// remembers its cursor for its next Select); the output attribute stays as it is.
void SelectWholeScreen();
// Forgets every window; output goes to the whole screen and the cursor shape in force is kept.
void ResetOutputState();

// ---- Cell operations in window coordinates, clipped at the window's right edge; cursor unmoved. ----
std::string GetChars(const Window& w, int count, int row, int col);
std::string GetAttrs(const Window& w, int count, int row, int col);
void PutChars(const Window& w, std::string_view text, int row, int col);
void PutAttrs(const Window& w, std::string_view attrs, int row, int col);
void PutText(const Window& w, std::string_view text, int row, int col, std::uint8_t attr);
void PaintAttrs(const Window& w, int count, int row, int col, std::uint8_t attr);

// Writes cells along a screen row from (x, y) as if they lay in the base window's layer: where
// windows drawn after the base cover a position, into the save area of the first of them (so the
// cell shows when they are erased), else onto the screen.
void PutCellsBeneath(const Window& base, int x, int y, std::span<const Cell> cells);

// ---- Screen rectangles saved and given back (1-based screen coordinates, inclusive). ----
class SavedRect {
 public:
  // Copies the cells into an arena block; check ok() for lack of memory.
  SavedRect(int x1, int y1, int x2, int y2);
  ~SavedRect();
  SavedRect(const SavedRect&) = delete;
  SavedRect& operator=(const SavedRect&) = delete;
  bool ok() const { return cells_ != nullptr; }
  // Puts the saved cells back.
  void Restore() const;

 private:
  int x1_, y1_, x2_, y2_;
  Cell* cells_;
};
