#include "editor/help.h"

#include <span>
#include <string>
#include <string_view>

#include "editor/screen_windows.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/mouse.h"
#include "platform/base/text.h"
#include "platform/toolkit/window.h"

namespace {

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
void WriteHelpText(std::span<const HelpLine> lines) {
  CursorWrite("\r\n");
  CursorWrite(std::string(HeadingIndent, ' ') + std::string(HelpHeading) + "\r\n");
  CursorWrite("\r\n");
  bool first = true;
  for (const HelpLine& line : lines) {
    if (!first) CursorWrite("\r\n");
    first = false;
    CursorWrite(KeyLine(line));
  }
}

}  // namespace

void ShowHelp(EditorContext& ed, std::span<const HelpLine> lines) {
  HiddenPointer hidden;
  Owned<Window> help(Window::Create(2, 2, 79, 24, EditorColors, WinFramed | WinClear, DoubleFrame));
  if (help) {
    help->Draw();
    CursorShape(CursorHidden);
    WriteHelpText(lines);
    ReadKeyWord(false);
    help->Erase();
    help.reset();
    CursorShape(CursorFullBlock);
  }
  SelectEditWindow(ed);
}
