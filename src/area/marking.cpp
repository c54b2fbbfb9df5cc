#include "area/marking.h"

#include <algorithm>
#include <span>
#include <string>
#include <string_view>

#include "area/area_input.h"
#include "editor/cursor.h"
#include "editor/command_codes.h"
#include "editor/screen_windows.h"
#include "editor/drawing_tools.h"
#include "editor/editor_context.h"
#include "platform/pc/mouse.h"
#include "platform/base/text.h"
#include "platform/toolkit/window.h"

namespace {

constexpr KeyWord SpaceKey = ' ', LowerL = 'l', UpperL = 'L';

// The prompts cover the first 78 columns of the title line; after the question, what the keys do.
constexpr std::string_view FirstPrompt =
    "Move to upper left corner and press enter  (L: last area; Esc: cancel)";
constexpr std::string_view SecondPrompt = "Move to lower right corner and press enter  (arrows grow it; Esc: cancel)";
constexpr std::size_t FirstPromptWidth = 78, SecondPromptWidth = 77;

// Writes a text from column 1 of the title line in an attribute.
void WriteTitleLine(EditorContext& ed, std::string_view text, std::uint8_t attr) {
  HiddenPointer hidden;
  ed.StatusWindow->Select();
  SetOutputAttr(attr);
  GotoXY(1, 1);
  CursorWrite(text);
}

// Shows a marking prompt on the title line in the status window's own text colour.
void ShowPrompt(EditorContext& ed, std::string_view prompt, std::size_t width) {
  WriteTitleLine(ed, PadRight(prompt, ' ', width), ed.StatusWindow->TextAttr());
}

// Binds a key of the editor's key table; a key that is bound already gets the new command.
void Bind(EditorContext& ed, KeyWord key, CommandCode code) { ed.EditorCommands.AddCommand(code, key); }

// The marking's hold on the title line and the key table: Space works as Enter and l/L recall
// the last area while it lasts; on every way out the title line and the typed keys come back.
class MarkingSession {
 public:
  explicit MarkingSession(EditorContext& ed) : ed_(ed) {
    Bind(ed, SpaceKey, Cmd::Enter);
    Bind(ed, LowerL, RecallArea);
    Bind(ed, UpperL, RecallArea);
    ShowPrompt(ed, FirstPrompt, FirstPromptWidth);
  }
  ~MarkingSession() {
    EndRecall();
    // The title as start-up draws it, blanks included, over every column a prompt wrote.
    WriteTitleLine(ed_, PadRight(TitleText, ' ', FirstPromptWidth), StatusAttr);
    ShowDrawMode(ed_);
    ShowFileName(ed_);
    ShowTool(ed_);
    Bind(ed_, SpaceKey, Cmd::TypeChar);
    SelectEditWindow(ed_);
  }
  MarkingSession(const MarkingSession&) = delete;
  MarkingSession& operator=(const MarkingSession&) = delete;

  // The first corner is taken: l and L type again, and the second prompt is shown.
  void BeginSecondPhase() {
    EndRecall();
    ShowPrompt(ed_, SecondPrompt, SecondPromptWidth);
  }

 private:
  // Binds l and L back to typed characters, once.
  void EndRecall() {
    if (!recall_) return;
    Bind(ed_, LowerL, Cmd::TypeChar);
    Bind(ed_, UpperL, Cmd::TypeChar);
    recall_ = false;
  }
  EditorContext& ed_;
  bool recall_ = true;
};

// The reversed rectangle from the first corner to the cursor; removed on every way out.
class Highlight {
 public:
  explicit Highlight(Document& doc) : doc_(doc) {}
  ~Highlight() { Hide(); }
  Highlight(const Highlight&) = delete;
  Highlight& operator=(const Highlight&) = delete;

  // Reverses the rectangle, after taking back any highlight shown before.
  void Show(const Rect& r) {
    Hide();
    ReverseArea(doc_, r);
    rect_ = r;
    shown_ = true;
  }
  // Gives the highlighted cells their colours back.
  void Hide() {
    if (!shown_) return;
    ReverseArea(doc_, rect_);
    shown_ = false;
  }

 private:
  Document& doc_;
  Rect rect_;
  bool shown_ = false;
};

enum class FirstPhase { Cancelled, Taken, Recalled };

// Moves the cursor freely until the user takes the first corner, recalls the last area or cancels.
FirstPhase ChooseFirstCorner(EditorContext& ed) {
  while (true) {
    CommandCode code = ReadAreaCommand(ed);
    switch (code) {
      case Cmd::Enter: return FirstPhase::Taken;
      case Cmd::Menu: return FirstPhase::Cancelled;
      case RecallArea: return FirstPhase::Recalled;
      case Cmd::Click:
        if (PointerOnCursor(*ed.View)) return FirstPhase::Taken;
        [[fallthrough]];
      default: StepCursor(ed, code, ed.View->CursorX(), ed.View->CursorY());
    }
  }
}

// The cursor target of a second-phase command, never left of or above the first corner; false
// for the commands this phase ignores.
bool SecondPhaseTarget(const DocumentView& view, CommandCode code, int x1, int y1, int& x, int& y) {
  const int lastRow = view.Doc().Rows(), lastCol = view.Doc().Cols();
  switch (code) {
    case Cmd::End: x = lastCol; break;
    case Cmd::PgDn: y = view.Bottom(); break;
    case Cmd::Left: --x; break;
    case Cmd::Right: x = std::min(x + 1, lastCol); break;
    case Cmd::Up: --y; break;
    case Cmd::Down: y = std::min(y + 1, lastRow); break;
    case Cmd::Tab: x = NextTabStop(x, lastCol); break;
    case Cmd::ShiftTab: x = PreviousTabStop(x); break;
    case Cmd::WindowDown: y = std::min(y + view.Height(), lastRow); break;
    case Cmd::WindowUp: y -= view.Height(); break;
    case Cmd::LastRow: y = lastRow; break;
    case Cmd::Click:
      if (!view.CellAt(PointerX(), PointerY(), x, y)) return false;
      break;
    default: return false;
  }
  x = std::max(x, x1);
  y = std::max(y, y1);
  return true;
}

// Grows the highlight from the first corner with the cursor until the user takes the second
// corner (true) or cancels (false).
bool ChooseSecondCorner(EditorContext& ed, int x1, int y1) {
  DocumentView& view = *ed.View;
  Highlight highlight(*ed.Drawing);
  highlight.Show(Rect{x1, y1, x1, y1});
  while (true) {
    CommandCode code = ReadAreaCommand(ed);
    highlight.Hide();
    if (code == Cmd::Enter || (code == Cmd::Click && PointerOnCursor(*ed.View))) return true;
    if (code == Cmd::Menu) return false;
    int x = view.CursorX(), y = view.CursorY();
    if (SecondPhaseTarget(view, code, x1, y1, x, y)) view.GotoCell(x, y);
    highlight.Show(Rect{x1, y1, view.CursorX(), view.CursorY()});
  }
}

}  // namespace

void ReverseArea(Document& doc, const Rect& area) {
  const Rect r = area.Within(doc.Bounds());
  if (r.Empty()) return;
  HiddenPointer hidden;
  for (int y = r.y1; y <= r.y2; ++y) {
    std::span<Cell> row = doc.EditRow(y);
    for (int x = r.x1; x <= r.x2; ++x) row[x - 1] = ReversedCell(row[x - 1]);
  }
}

bool MarkArea(EditorContext& ed, Rect& area) {
  if (TakeToolSelection(ed, area)) {
    ed.LastArea = area;
    return true;
  }
  const DocumentView& view = *ed.View;
  MarkingSession session(ed);
  switch (ChooseFirstCorner(ed)) {
    case FirstPhase::Cancelled: return false;
    case FirstPhase::Recalled: area = ed.LastArea; return true;
    case FirstPhase::Taken: break;
  }
  area.x1 = view.CursorX();
  area.y1 = view.CursorY();
  session.BeginSecondPhase();
  if (!ChooseSecondCorner(ed, area.x1, area.y1)) return false;
  area.x2 = view.CursorX();
  area.y2 = view.CursorY();
  ed.LastArea = area;
  return true;
}
