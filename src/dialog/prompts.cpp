#include "dialog/prompts.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/pc/console.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/mouse.h"
#include "platform/toolkit/entry_field.h"
#include "platform/base/bounded_string.h"
#include "platform/base/text.h"
#include "platform/toolkit/window.h"
#include "dialog/popup_list.h"

namespace {

constexpr std::array<std::string_view, 2> YesNoItems = {"        Yes", "        No"};

// The keys that answer the Yes/No prompt at once.
constexpr CommandCode UpperYes = 200, LowerYes = 201, UpperNo = 202, LowerNo = 203;
constexpr ExitKey YesNoKeys[] = {{'Y', UpperYes}, {'y', LowerYes}, {'N', UpperNo}, {'n', LowerNo}};

constexpr int FieldMaxWidth = 60;
constexpr int YesNoX1 = 30, YesNoWidth = 20;
constexpr std::size_t MessageMaxLength = 60;
// A notice: lines of the message window's width less a margin, at most this many.
constexpr std::size_t NoticeWidth = 59, NoticeMaxLines = 8;

// The answer for the way the Yes/No list ended.
std::uint16_t YesNoAnswer(const PopupResult& result) {
  switch (result.command) {
    case PickCmd::Select: return result.item;
    case UpperYes:
    case LowerYes: return 1;
    case UpperNo:
    case LowerNo: return 2;
    default: return 0;
  }
}

// The message text cut to 60 characters and centred in the 61 interior columns.
std::string CentredMessage(std::string_view text) {
  std::string_view body = text.substr(0, MessageMaxLength);
  return std::string((62 - body.size()) / 2, ' ') + std::string(body);
}

// A notice's text in lines of the message width: its own line ends kept, a longer line broken at
// the last blank or separator before the width (or at the width), at most NoticeMaxLines.
std::vector<std::string> NoticeLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= text.size() && lines.size() < NoticeMaxLines) {
    std::size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    while (line.size() > NoticeWidth && lines.size() < NoticeMaxLines) {
      std::size_t cut = line.find_last_of(" /", NoticeWidth - 1);
      cut = (cut == std::string_view::npos || cut == 0) ? NoticeWidth : cut + 1;
      lines.emplace_back(line.substr(0, cut));
      line.remove_prefix(cut);
    }
    if (lines.size() < NoticeMaxLines) lines.emplace_back(line);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

// The message window over the lines, as tall as they are, centred on row 12; nullptr without room.
Owned<Window> MessageWindow(const std::vector<std::string>& lines, std::string_view header) {
  const int top = 12 - static_cast<int>(lines.size()) / 2;
  Owned<Window> w(Window::Create(10, top, 70, top + static_cast<int>(lines.size()) - 1, PopupColors.Window(),
                                 WinFramed | WinClear | WinShadow, DoubleFrame, header));
  if (!w) return w;
  w->Draw();
  for (std::size_t i = 0; i < lines.size(); ++i)
    PutText(*w, lines[i], static_cast<int>(i) + 1, 1, PopupColors.text.Value());
  return w;
}

}  // namespace

std::uint16_t AskYesNo(std::string_view header, bool yesFirst) {
  // Twenty columns wide, wider about the same middle for a header that would not fit its frame.
  const int width = std::max<int>(YesNoWidth, static_cast<int>(header.size()));
  const int x1 = YesNoX1 - (width - YesNoWidth) / 2;
  PopupList list{.x1 = x1, .y1 = 10, .x2 = x1 + width - 1, .y2 = 14, .header = header, .itemCount = 2, .itemWidth = width,
                 .items = [](std::uint16_t item) { return std::string(YesNoItems[item - 1]); },
                 .firstItem = static_cast<std::uint16_t>(yesFirst ? 1 : 2), .fitHeight = true,
                 .scrollBar = false, .shadow = true, .mouse = ListMouse::Buttons};
  return YesNoAnswer(RunPopupList(list, YesNoKeys));
}

bool AskFileName(std::string_view prompt, bool upperCase, bool trimBlanks, std::uint8_t maxLength,
                 std::string& name) {
  Owned<Window> row(Window::Create(1, 1, ScreenCols, 1, PopupColors.Window(), WinClear));
  if (!row) return false;
  row->Draw();
  PutText(*row, prompt, 1, 1, PopupColors.promptText.Value());
  int col = static_cast<int>(std::min<std::size_t>(prompt.size(), ScreenCols - 1)) + 1;
  int width = std::min({static_cast<int>(maxLength), FieldMaxWidth, ScreenCols - col + 1});
  // The field takes whole paths: its width is the display limit, the text may grow to the
  // longest path Linux opens. A name never holds a control character; Ctrl-U and Ctrl-Y clear the
  // field.
  EntryField field(*row, 1, col, width, PathMaxLength, {PopupColors.fieldEdit, PopupColors.fieldControl},
                   upperCase, false);
  std::string text = name;
  bool accepted = field.Edit(text);
  row->Erase();
  if (accepted) name = trimBlanks ? TrimBlanks(text) : text;
  return accepted;
}

ShownMessage::ShownMessage(std::string_view text, std::string_view header)
    : cursor_(CurrentCursorShape()), window_(MessageWindow({CentredMessage(text)}, header)) {
  CursorShape(CursorHidden);
  // The message stays up while a slow step runs, so it goes to the screen now.
  ShowFrame();
}

ShownMessage::~ShownMessage() {
  window_.reset();
  CursorShape(cursor_);
}

void ShowNotice(std::string_view text, std::string_view header) {
  const std::vector<std::string> lines = NoticeLines(text);
  if (lines.size() <= 1) {
    ShownMessage shown(text, header);
    ReadKeyWord(MousePresent());
    return;
  }
  const std::uint8_t cursor = CurrentCursorShape();
  std::vector<std::string> indented;
  for (const std::string& line : lines) indented.push_back(" " + line);
  Owned<Window> w = MessageWindow(indented, header);
  CursorShape(CursorHidden);
  ReadKeyWord(MousePresent());
  w.reset();
  CursorShape(cursor);
}
