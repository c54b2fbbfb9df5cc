// A terminal emulator in memory (libvterm) for tests: bytes a program writes go in, the screen
// cells, the cursor and the terminal modes come out.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

struct VTerm;
struct VTermScreen;

class VirtualTerminal {
 public:
  // One colour of a cell as the emulator holds it.
  struct Color {
    bool isDefault = false;  // the terminal's default colour
    int index = -1;          // palette index when set by a 16/256-colour SGR, else -1
    std::uint8_t r = 0, g = 0, b = 0;  // when set by a 24-bit SGR
    // The colour as 0xRRGGBB (24-bit colours only).
    std::uint32_t Rgb() const { return static_cast<std::uint32_t>(r) << 16 | g << 8 | b; }
  };
  struct CellView {
    std::string text;  // the character as UTF-8 ("" for an empty cell)
    Color fg, bg;
    bool bold = false, underline = false, reverse = false, blink = false;
  };

  VirtualTerminal(int cols, int rows);
  ~VirtualTerminal();
  VirtualTerminal(const VirtualTerminal&) = delete;
  VirtualTerminal& operator=(const VirtualTerminal&) = delete;

  // Feeds bytes written by the program.
  void Write(std::string_view bytes);
  void Resize(int cols, int rows);
  int cols() const { return cols_; }
  int rows() const { return rows_; }

  // The cell at 1-based column x and row y.
  CellView Cell(int x, int y) const;
  // The text of len cells from (x, y), an empty cell read as a blank.
  std::string Text(int x, int y, int len) const;
  // The whole row y without its trailing blanks.
  std::string Row(int y) const;
  // True when the text appears anywhere on the screen.
  bool Contains(std::string_view text) const;

  int cursorX() const;
  int cursorY() const;
  bool cursorVisible() const { return cursorVisible_; }
  // The cursor shape as DECSCUSR last set it: 1 block, 2 underline, 3 bar (libvterm's numbers).
  int cursorShape() const { return cursorShape_; }
  bool cursorBlink() const { return cursorBlink_; }
  bool altScreen() const { return altScreen_; }
  // The mouse reporting mode: 0 none, 1 clicks, 2 drags, 3 all motion.
  int mouseMode() const { return mouseMode_; }
  // Bytes the emulator answers with (replies to queries), taken and cleared.
  std::string TakeReplies();

 private:
  friend struct VirtualTerminalCallbacks;
  VTerm* vt_;
  VTermScreen* screen_;
  int cols_, rows_;
  bool cursorVisible_ = true, cursorBlink_ = true, altScreen_ = false;
  int cursorShape_ = 1, mouseMode_ = 0;
  std::string replies_;
};
