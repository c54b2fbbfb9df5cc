#include "area/marking.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "area/area_input.h"
#include "editor/dispatch.h"
#include "editor/screen_windows.h"
#include "editor/state.h"
#include "platform/pc/mouse.h"
#include "platform/base/text.h"
#include "platform/toolkit/window.h"

namespace {

constexpr int LastCol = 80, LastRow = 23;
constexpr KeyWord SpaceKey = ' ', LowerL = 'l', UpperL = 'L';

// The prompts cover the first 78 columns of the title line.
constexpr std::string_view FirstPrompt = "Move to upper left corner and press enter";
constexpr std::string_view SecondPrompt = "Move to lower right corner and press enter";
constexpr std::size_t FirstPromptWidth = 78, SecondPromptWidth = 77;

// Writes a text from column 1 of the title line in an attribute.
void WriteTitleLine(std::string_view text, std::uint8_t attr) {
  HidePointer();
  State->StatusWindow->Select();
  SetOutputAttr(attr);
  GotoXY(1, 1);
  CursorWrite(text);
  ShowPointerIfMouse();
}

// Shows a marking prompt on the title line in the status window's own text colour.
void ShowPrompt(std::string_view prompt, std::size_t width) {
  WriteTitleLine(PadRight(prompt, ' ', width), State->StatusWindow->TextAttr());
}

// Binds a key of the editor's key table; a key that is bound already gets the new command.
void Bind(KeyWord key, CommandCode code) { State->EditorCommands.AddCommand(code, key); }

// The marking's hold on the title line and the key table: Space works as Enter and l/L recall
// the last area while it lasts; on every way out the title line and the typed keys come back.
class MarkingSession {
 public:
  MarkingSession() {
    Bind(SpaceKey, Cmd::Enter);
    Bind(LowerL, RecallArea);
    Bind(UpperL, RecallArea);
    ShowPrompt(FirstPrompt, FirstPromptWidth);
  }
  ~MarkingSession() {
    EndRecall();
    // The title as start-up draws it, blanks included, over every column a prompt wrote.
    WriteTitleLine(PadRight(TitleText, ' ', FirstPromptWidth), StatusAttr);
    ShowDrawMode();
    Bind(SpaceKey, Cmd::TypeChar);
    SelectEditWindow();
  }
  MarkingSession(const MarkingSession&) = delete;
  MarkingSession& operator=(const MarkingSession&) = delete;

  // The first corner is taken: l and L type again, and the second prompt is shown.
  void BeginSecondPhase() {
    EndRecall();
    ShowPrompt(SecondPrompt, SecondPromptWidth);
  }

 private:
  // Binds l and L back to typed characters, once.
  void EndRecall() {
    if (!recall_) return;
    Bind(LowerL, Cmd::TypeChar);
    Bind(UpperL, Cmd::TypeChar);
    recall_ = false;
  }
  bool recall_ = true;
};

// The reversed rectangle from the first corner to the cursor; removed on every way out.
class Highlight {
 public:
  Highlight() = default;
  ~Highlight() { Hide(); }
  Highlight(const Highlight&) = delete;
  Highlight& operator=(const Highlight&) = delete;

  // Reverses the rectangle, after taking back any highlight shown before.
  void Show(int x1, int y1, int x2, int y2) {
    Hide();
    ReverseArea(x1, y1, x2, y2);
    rect_ = {x1, y1, x2, y2};
    shown_ = true;
  }
  // Gives the highlighted cells their colours back.
  void Hide() {
    if (!shown_) return;
    ReverseArea(rect_.x1, rect_.y1, rect_.x2, rect_.y2);
    shown_ = false;
  }

 private:
  struct {
    int x1, y1, x2, y2;
  } rect_{};
  bool shown_ = false;
};

enum class FirstPhase { Cancelled, Taken, Recalled };

// Moves the cursor freely until the user takes the first corner, recalls the last area or cancels.
FirstPhase ChooseFirstCorner() {
  while (true) {
    CommandCode code = ReadAreaCommand();
    switch (code) {
      case Cmd::Enter: return FirstPhase::Taken;
      case Cmd::Menu: return FirstPhase::Cancelled;
      case RecallArea: return FirstPhase::Recalled;
      case Cmd::Click:
        if (PointerOnCursor()) return FirstPhase::Taken;
        [[fallthrough]];
      default: StepCursor(code, WhereX(), WhereY());
    }
  }
}

// The cursor target of a second-phase command, never left of or above the first corner; false
// for the commands this phase ignores.
bool SecondPhaseTarget(CommandCode code, int x1, int y1, int& x, int& y) {
  switch (code) {
    case Cmd::End: x = LastCol; break;
    case Cmd::PgDn: y = LastRow; break;
    case Cmd::Left: --x; break;
    case Cmd::Right: x = std::min(x + 1, LastCol); break;
    case Cmd::Up: --y; break;
    case Cmd::Down: y = std::min(y + 1, LastRow); break;
    case Cmd::Tab: x = NextTabStop(x); break;
    case Cmd::ShiftTab: x = PreviousTabStop(x); break;
    case Cmd::Click:
      if (!PointerInEditWindow()) return false;
      x = PointerCol();
      y = PointerRow();
      break;
    default: return false;
  }
  x = std::max(x, x1);
  y = std::max(y, y1);
  return true;
}

// Grows the highlight from the first corner with the cursor until the user takes the second
// corner (true) or cancels (false).
bool ChooseSecondCorner(int x1, int y1) {
  Highlight highlight;
  highlight.Show(x1, y1, x1, y1);
  while (true) {
    CommandCode code = ReadAreaCommand();
    highlight.Hide();
    if (code == Cmd::Enter || (code == Cmd::Click && PointerOnCursor())) return true;
    if (code == Cmd::Menu) return false;
    int x = WhereX(), y = WhereY();
    if (SecondPhaseTarget(code, x1, y1, x, y)) GotoXY(x, y);
    highlight.Show(x1, y1, WhereX(), WhereY());
  }
}

}  // namespace

void ReverseArea(int x1, int y1, int x2, int y2) {
  const Window& w = *State->EditWindow;
  x1 = std::max(x1, 1);
  y1 = std::max(y1, 1);
  x2 = std::min(x2, w.Width());
  y2 = std::min(y2, w.Height());
  if (x1 > x2 || y1 > y2) return;
  HidePointer();
  for (int y = y1; y <= y2; ++y) {
    std::string attrs = GetAttrs(w, x2 - x1 + 1, y, x1);
    for (char& a : attrs) a = static_cast<char>(ReversedAttr(static_cast<std::uint8_t>(a)));
    PutAttrs(w, attrs, y, x1);
  }
  ShowPointerIfMouse();
}

bool MarkArea(std::uint8_t& x1, std::uint8_t& y1, std::uint8_t& x2, std::uint8_t& y2) {
  MarkingSession session;
  switch (ChooseFirstCorner()) {
    case FirstPhase::Cancelled: return false;
    case FirstPhase::Recalled: {
      const ScreenRect& last = State->LastArea;
      x1 = last.x1, y1 = last.y1, x2 = last.x2, y2 = last.y2;
      return true;
    }
    case FirstPhase::Taken: break;
  }
  x1 = static_cast<std::uint8_t>(WhereX());
  y1 = static_cast<std::uint8_t>(WhereY());
  session.BeginSecondPhase();
  if (!ChooseSecondCorner(x1, y1)) return false;
  x2 = static_cast<std::uint8_t>(WhereX());
  y2 = static_cast<std::uint8_t>(WhereY());
  State->LastArea = ScreenRect{x1, y1, x2, y2};
  return true;
}
