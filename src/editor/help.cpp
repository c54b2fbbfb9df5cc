#include "editor/help.h"

#include <string>
#include <string_view>

#include "editor/screen_windows.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/mouse.h"
#include "platform/base/text.h"
#include "platform/toolkit/window.h"

namespace {

// One line of the key list: a key and what it does, and optionally a second pair beside it.
struct HelpLine {
  std::string_view key, description, secondKey, secondDescription;
};

constexpr HelpLine HelpLines[] = {
    {"Alt-A", "Color/attribute select", "Alt F1-F5", "Select character sets"},
    {"Alt-B", "Blinking toggle", "Ctl F1-F10", "Select character sets"},
    {"Alt-C", "Copy area", "F1-F10", "Enter special character"},
    {"Alt-D", "Drawing mode", "", ""},
    {"Alt-E", "Enclose in frame", "", ""},
    {"Alt-F", "Attribute Fill area", "", ""},
    {"Alt-G", "Get extened character set", "", ""},
    {"Alt-H", "Help", "", ""},
    {"Alt-I", "Intensity toggle", "Home", "Beginning of line"},
    {"Alt-J", "Jump to Dos", "End", "End of line"},
    {"Alt-L", "Load screen", "PgUp", "Top of screen"},
    {"Alt-M", "Move area", "PgDn", "Bottom of screen"},
    {"Alt-P", "Pick Bbs Code", "Arrow keys", "Move cursor"},
    {"Alt-R", "Reverse attribute", "", ""},
    {"Alt-S", "Save screen area", "Del", "Delete character"},
    {"Alt-U", "Color Under cursor", "Ins", "Toggle insert mode"},
    {"Alt-V", "Insert line", "", ""},
    {"Alt-X", "Exit", "", ""},
    {"Alt-Y", "Delete line", "", ""},
    {"Alt-Z", "Zap/clear area", "", ""},
};

constexpr std::string_view HelpHeading = "Command Keys for Velmor";
constexpr int HeadingIndent = 27;
// Columns of a key line's description, second key and second description; the key follows one blank.
constexpr int DescriptionCol = 10, SecondKeyCol = 41, SecondDescriptionCol = 53;

// A key line laid out in its four columns, with nothing after the last field.
std::string KeyLine(const HelpLine& line) {
  std::string text = PadRight(" " + std::string(line.key), ' ', DescriptionCol - 1) + std::string(line.description);
  if (line.secondKey.empty()) return text;
  text = PadRight(text, ' ', SecondKeyCol - 1) + std::string(line.secondKey);
  return PadRight(text, ' ', SecondDescriptionCol - 1) + std::string(line.secondDescription);
}

// Writes the heading and the key lines at the window's cursor; the last line ends without a break.
void WriteHelpText() {
  CursorWrite("\r\n");
  CursorWrite(std::string(HeadingIndent, ' ') + std::string(HelpHeading) + "\r\n");
  CursorWrite("\r\n");
  bool first = true;
  for (const HelpLine& line : HelpLines) {
    if (!first) CursorWrite("\r\n");
    first = false;
    CursorWrite(KeyLine(line));
  }
}

}  // namespace

void ShowHelp() {
  HidePointer();
  Owned<Window> help(Window::Create(2, 2, 79, 24, EditorColors, WinFramed | WinClear, DoubleFrame));
  if (help) {
    help->Draw();
    CursorShape(CursorHidden);
    WriteHelpText();
    ReadKeyWord(false);
    help->Erase();
    help.reset();
    CursorShape(CursorFullBlock);
  }
  SelectEditWindow();
  ShowPointerIfMouse();
}
