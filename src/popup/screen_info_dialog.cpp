#include "popup/screen_info_dialog.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "editor/screen_windows.h"
#include "editor/editor_context.h"
#include "platform/pc/console.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/keys.h"
#include "platform/pc/mouse.h"
#include "platform/toolkit/entry_field.h"
#include "platform/toolkit/window.h"
#include "dialog/popup_list.h"

namespace {

// The form's interior on the screen: 70 columns by 15 rows.
constexpr int FormX1 = 6, FormY1 = 5, FormX2 = 75, FormY2 = 19;
constexpr int FieldCol = 11, CommentCol = 4, CommentRow = 6, CommentRowsShown = 8;
constexpr int IceRow = 4;
// The drawing's width, on the iCE row right of the switch's text.
constexpr int WidthLabelCol = 52, WidthCol = 59;
constexpr std::size_t WidthLength = 4;
constexpr int WidthCells = WidthLength + 1;  // a cell more, for the cursor after the fourth digit

// The fields of the form in their order: three texts, the iCE switch, then the comment lines. The
// width field stands beside the switch: Right on the switch goes to it, and from it the keys that
// move go on as from the switch.
constexpr int TitleField = 0, AuthorField = 1, GroupField = 2, IceField = 3, FirstCommentField = 4;
constexpr int WidthField = -1;

// The keys that move to another field.
constexpr KeyWord NextKeys[] = {Key::Tab, Key::Down};
constexpr KeyWord PreviousKeys[] = {Key::ShiftTab, Key::Up};
// The two sets above together: a text field hands back only the leaving keys it is given, so a new
// movement key belongs here as well.
constexpr KeyWord LeaveKeys[] = {Key::Tab, Key::Down, Key::ShiftTab, Key::Up};

bool IsIn(std::span<const KeyWord> keys, KeyWord key) { return std::ranges::find(keys, key) != keys.end(); }

// What the form edits, as texts.
struct FormState {
  std::string title, author, group;
  std::vector<std::string> comments;  // the lines, and an empty one to add a line with
  std::string width;                  // the drawing's width in columns
  bool ice = false;
  int field = TitleField;
  int top = 0;  // the first comment line shown
};

class ScreenInfoForm {
 public:
  ScreenInfoForm(Window& window, FormState& state) : window_(window), s_(state) {}

  // Runs the form until Enter (true) or Esc (false).
  bool Run() {
    while (true) {
      KeepCommentInView();
      Draw();
      const KeyWord key = s_.field == IceField ? ReadIceKey() : EditText();
      if (key == Key::Enter && !WidthOf(s_.width)) {  // the width must be a number of columns
        Bell();
        s_.field = WidthField;
        continue;
      }
      if (key == Key::Enter) return true;
      if (key == Key::Esc) return false;
      if (key == Key::Right) s_.field = WidthField;
      else if (IsIn(NextKeys, key)) Move(1);
      else if (IsIn(PreviousKeys, key)) Move(-1);
    }
  }

 private:
  int FieldCount() const { return FirstCommentField + static_cast<int>(s_.comments.size()); }

  // To the next or previous field; moving on from the last comment line adds one, up to the
  // record's limit.
  void Move(int step) {
    if (s_.field == WidthField) s_.field = IceField;
    const int last = FieldCount() - 1;
    if (step > 0 && s_.field == last && !s_.comments.back().empty() && s_.comments.size() < SauceRecord::MaxComments)
      s_.comments.emplace_back();
    s_.field = std::clamp(s_.field + step, 0, FieldCount() - 1);
  }

  void KeepCommentInView() {
    const int line = s_.field - FirstCommentField;
    if (line < 0) return;
    if (line < s_.top) s_.top = line;
    if (line >= s_.top + CommentRowsShown) s_.top = line - CommentRowsShown + 1;
  }

  // The text being edited, with the place, the length and the cells on the screen of its field.
  struct TextField {
    std::string* text;
    int row, col;
    std::size_t length;
    int cells = static_cast<int>(length);
  };
  TextField Field(int field) {
    switch (field) {
      case WidthField: return {&s_.width, IceRow, WidthCol, WidthLength, WidthCells};
      case TitleField: return {&s_.title, 1, FieldCol, SauceRecord::TitleLength};
      case AuthorField: return {&s_.author, 2, FieldCol, SauceRecord::AuthorLength};
      case GroupField: return {&s_.group, 3, FieldCol, SauceRecord::GroupLength};
      default: {
        const int line = field - FirstCommentField;
        return {&s_.comments[static_cast<std::size_t>(line)], CommentRow + line - s_.top, CommentCol,
                SauceRecord::CommentLength};
      }
    }
  }

  KeyWord EditText() {
    const TextField f = Field(s_.field);
    // The width is a number: no control character goes in, and Ctrl-U or Ctrl-Y clears it.
    EntryField edit(window_, f.row, f.col, f.cells, f.length,
                    {PopupColors.fieldEdit, PopupColors.fieldControl}, false, s_.field != WidthField);
    return edit.EditUntil(*f.text, LeaveKeys);
  }

  // The iCE switch: Space (or Y and N) sets it; the other keys move or end the form.
  KeyWord ReadIceKey() {
    GotoXY(FieldCol + 1, IceRow);
    CursorShape(CursorUnderline);
    while (true) {
      const KeyWord key = ReadKeyWord();
      const char c = static_cast<char>(KeyChar(key));
      if (key == Key::Space) s_.ice = !s_.ice;
      else if (c == 'y' || c == 'Y') s_.ice = true;
      else if (c == 'n' || c == 'N') s_.ice = false;
      else if (key == Key::Enter || key == Key::Esc || key == Key::Right || IsIn(LeaveKeys, key)) return key;
      else Bell();
      DrawIce();
      GotoXY(FieldCol + 1, IceRow);
    }
  }

  void Put(int row, int col, std::string_view text, const ColorPair& attr) {
    PutText(window_, text, row, col, attr.Value());
  }
  // A field's text padded to its length, in the field colour.
  void PutField(const TextField& f) {
    std::string shown = f.text->substr(0, f.length);
    shown.resize(static_cast<std::size_t>(f.cells), ' ');
    Put(f.row, f.col, shown, PopupColors.fieldEdit);
  }
  void DrawIce() {
    Put(IceRow, FieldCol, s_.ice ? "[X]" : "[ ]", PopupColors.fieldEdit);
    Put(IceRow, FieldCol + 4, s_.ice ? "bit 7 is a bright background" : "bit 7 blinks                ",
        PopupColors.text);
  }

  void Draw() {
    HiddenPointer hidden;
    Put(1, 2, "Title", PopupColors.promptText);
    Put(2, 2, "Author", PopupColors.promptText);
    Put(3, 2, "Group", PopupColors.promptText);
    Put(IceRow, 2, "iCE", PopupColors.promptText);
    Put(CommentRow - 1, 2, "Comments", PopupColors.promptText);
    for (int field = TitleField; field <= GroupField; ++field) PutField(Field(field));
    DrawIce();
    Put(IceRow, WidthLabelCol, "Width", PopupColors.promptText);
    PutField(Field(WidthField));
    for (int i = 0; i < CommentRowsShown; ++i) {
      const int line = s_.top + i;
      if (line < static_cast<int>(s_.comments.size())) PutField(Field(FirstCommentField + line));
      else Put(CommentRow + i, CommentCol, std::string(SauceRecord::CommentLength, ' '), PopupColors.text);
    }
    Put(FormY2 - FormY1 + 1, 2, "Enter keeps  Esc leaves  Tab Up Down: field  Space: iCE  Right: width",
        PopupColors.text);
  }

  Window& window_;
  FormState& s_;
};

}  // namespace

std::optional<int> WidthOf(std::string_view text) {
  int cols = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), cols);
  if (error != std::errc{} || end != text.data() + text.size() || cols < Document::MinCols || cols > Document::MaxCols)
    return std::nullopt;
  return cols;
}

bool EditScreenInfo(ScreenInfo& info, int& cols) {
  FormState state;
  state.width = std::to_string(cols);
  if (info.sauce) {
    state.title = info.sauce->title;
    state.author = info.sauce->author;
    state.group = info.sauce->group;
    state.comments = info.sauce->comments;
  }
  if (state.comments.size() < SauceRecord::MaxComments) state.comments.emplace_back();
  state.ice = info.iceColors;

  const std::uint8_t shape = CurrentCursorShape();
  Owned<Window> form(Window::Create(FormX1, FormY1, FormX2, FormY2, PopupColors.Window(),
                                    WinFramed | WinClear | WinShadow, DoubleFrame, "[ Screen Record ]"));
  if (!form) return false;
  form->Draw();
  const bool accepted = ScreenInfoForm(*form, state).Run();
  form->Erase();
  CursorShape(shape);
  if (!accepted) return false;

  while (!state.comments.empty() && state.comments.back().empty()) state.comments.pop_back();
  const bool anyText = !state.title.empty() || !state.author.empty() || !state.group.empty() || !state.comments.empty();
  if (info.sauce || anyText) {
    SauceRecord record = info.sauce.value_or(SauceRecord{});
    record.title = state.title;
    record.author = state.author;
    record.group = state.group;
    record.comments = state.comments;
    info.sauce = record;
  }
  info.iceColors = state.ice;
  cols = *WidthOf(state.width);
  if (info.sauce)
    info.sauce->flags = static_cast<std::uint8_t>((info.sauce->flags & ~SauceRecord::IceFlag) |
                                                  (state.ice ? SauceRecord::IceFlag : 0));
  return true;
}

void ScreenInfoCommand(EditorContext& ed) {
  HiddenPointer hidden;
  int cols = ed.Drawing->Cols();
  if (EditScreenInfo(*ed.Info, cols) && cols != ed.Drawing->Cols()) {
    DocumentView& view = *ed.View;
    const int x = std::min(view.CursorX(), cols), y = view.CursorY();
    ed.Drawing->SetCols(cols, Cell{' ', BlankAttr});
    view.GotoCell(x, y);
  }
  ShowColorSample(ed);
  SelectEditWindow(ed);
}
