/*
 * Runs a one-line text editor in a row of a window. EditUntil copies the caller's string into
 * text_, then loops: scroll, draw, read a key, carry it out, until a key ends the edit. Act and
 * its helpers change text_, the cursor pos_ and the insert flag, and the next pass brings first_,
 * the start of the shown part, back into line before drawing. The caller's string is written when
 * Enter or a leave key ends the loop, so Esc has nothing to undo.
 */
#include "platform/toolkit/entry_field.h"

#include <algorithm>

#include "platform/pc/console.h"
#include "platform/pc/keys.h"
#include "platform/pc/mouse.h"
#include "platform/base/text.h"
#include "platform/pc/video.h"

namespace {

namespace EditCmd {
constexpr CommandCode Typed = 1, Left = 10, Right = 11, WordLeft = 12, WordRight = 13, Home = 14, End = 15,
                      Backspace = 16, DeleteWordLeft = 17, Del = 18, Ins = 19, Accept = 20, Cancel = 21,
                      Clear = 22;
}

// The line editor's keys; every other character key types its character, control characters too.
constexpr KeyBinding EditKeys[] = {
    {Key::Left, EditCmd::Left},           {Key::Right, EditCmd::Right},
    {Key::CtrlLeft, EditCmd::WordLeft},   {Key::CtrlRight, EditCmd::WordRight},
    {Key::Home, EditCmd::Home},           {Key::End, EditCmd::End},
    {Key::Backspace, EditCmd::Backspace}, {Key::CtrlBackspace, EditCmd::DeleteWordLeft},
    {Key::Del, EditCmd::Del},             {Key::Ins, EditCmd::Ins},
    {Key::Enter, EditCmd::Accept},        {Key::Esc, EditCmd::Cancel},
};

// Letters, digits and the characters above 127 make up words; blanks, separators and
// punctuation divide them.
bool IsWordChar(std::uint8_t c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 128;
}

// In a field without control characters, Ctrl-U and Ctrl-Y clear it.
constexpr KeyBinding ClearKeys[] = {{Key::Ctrl('u'), EditCmd::Clear}, {Key::Ctrl('y'), EditCmd::Clear}};

bool IsControlChar(std::uint8_t c) { return c < 32 || c == 127; }

}  // namespace

EntryField::EntryField(const Window& window, int row, int col, int width, std::size_t maxChars,
                       EntryFieldColors colors, bool upperCase, bool controlChars)
    : window_(window), row_(row), col_(col), width_(std::max(1, width)), maxChars_(maxChars), colors_(colors),
      upperCase_(upperCase), controlChars_(controlChars) {
  keys_.SetControlCharsTyped(true);
  keys_.AddCommands(EditKeys);
  if (!controlChars_) keys_.AddCommands(ClearKeys);
}

bool EntryField::Edit(std::string& text) { return EditUntil(text, {}) == Key::Enter; }

KeyWord EntryField::EditUntil(std::string& text, std::span<const KeyWord> leaveKeys) {
  text_ = text;
  pos_ = text_.size();
  first_ = 0;
  insert_ = true;
  while (true) {
    // Scroll has to come before Show, which works out the cursor column as pos_ - first_ and would
    // land outside the field with a stale first_.
    Scroll();
    ShowCursorShape();
    Show();
    KeyWord key = 0;
    CommandCode cmd = keys_.GetCommand(key);
    if (cmd == EditCmd::Cancel) return Key::Esc;
    // Cancel is tested ahead of leaveKeys, but a leave key beats its own editing command: with
    // Key::Left among them, Left ends the edit.
    if (cmd == EditCmd::Accept || std::ranges::find(leaveKeys, key) != leaveKeys.end()) {
      text = text_;
      return cmd == EditCmd::Accept ? Key::Enter : key;
    }
    Act(cmd, key);
  }
}

// Carries out one editing key.
void EntryField::Act(CommandCode cmd, KeyWord key) {
  switch (cmd) {
    case EditCmd::Typed:
      if (controlChars_ || !IsControlChar(KeyChar(key))) Type(KeyChar(key));
      break;
    case EditCmd::Clear:
      text_.clear();
      pos_ = first_ = 0;
      break;
    case EditCmd::Left: if (pos_ > 0) --pos_; break;
    case EditCmd::Right: if (pos_ < text_.size()) ++pos_; break;
    case EditCmd::WordLeft: WordLeft(); break;
    case EditCmd::WordRight: WordRight(); break;
    case EditCmd::Home: pos_ = 0; break;
    case EditCmd::End: pos_ = text_.size(); break;
    case EditCmd::Backspace:
      if (pos_ > 0) text_.erase(--pos_, 1);
      break;
    case EditCmd::DeleteWordLeft: DeleteWordLeft(); break;
    case EditCmd::Del:
      if (pos_ < text_.size()) text_.erase(pos_, 1);
      break;
    case EditCmd::Ins: insert_ = !insert_; break;
    default: break;
  }
}

// Inserts or overwrites at the cursor; a character that would pass the maximum rings the bell.
void EntryField::Type(std::uint8_t ch) {
  if (upperCase_) ch = static_cast<std::uint8_t>(UpperCaseChar(static_cast<char>(ch)));
  // Overwriting past the last character has nothing to replace, so it inserts. The length limit
  // applies to this branch alone; a full text can still be overwritten.
  if (insert_ || pos_ == text_.size()) {
    if (text_.size() >= maxChars_) return Bell();
    text_.insert(pos_, 1, static_cast<char>(ch));
  } else {
    text_[pos_] = static_cast<char>(ch);
  }
  ++pos_;
}

// Skips the separators left of the cursor, then the word before them: in "foo bar", index 7 goes
// to 4, and 4 goes to 0.
void EntryField::WordLeft() {
  while (pos_ > 0 && !IsWordChar(text_[pos_ - 1])) --pos_;
  while (pos_ > 0 && IsWordChar(text_[pos_ - 1])) --pos_;
}

// Passes the rest of the current word, then the separators, so it stops on the next word's start
// or at the end: in "foo, bar", 0 goes to 5.
void EntryField::WordRight() {
  while (pos_ < text_.size() && IsWordChar(text_[pos_])) ++pos_;
  while (pos_ < text_.size() && !IsWordChar(text_[pos_])) ++pos_;
}

void EntryField::DeleteWordLeft() {
  // WordLeft moves pos_, so the old position is kept as the end of the cut: "foo bar" with the
  // cursor at 7 loses "bar" and has it at 4.
  std::size_t end = pos_;
  WordLeft();
  text_.erase(pos_, end - pos_);
}

void EntryField::Scroll() {
  std::size_t width = static_cast<std::size_t>(width_);
  // The view may go as far right as the text plus one cell for the cursor after its end. Ten
  // characters in a width of 5 give 6, so deleting at the end pulls the text back into view.
  std::size_t lastFirst = text_.size() + 1 > width ? text_.size() + 1 - width : 0;
  first_ = std::min(first_, lastFirst);
  if (pos_ < first_) first_ = pos_;
  if (pos_ >= first_ + width) first_ = pos_ - width + 1;
}

void EntryField::Show() {
  HidePointer();
  for (int i = 0; i < width_; ++i) {
    std::size_t index = first_ + static_cast<std::size_t>(i);
    std::uint8_t ch = index < text_.size() ? static_cast<std::uint8_t>(text_[index]) : ' ';
    const ColorPair& attr = index < text_.size() && IsControlChar(ch) ? colors_.control : colors_.edit;
    PutText(window_, std::string(1, static_cast<char>(ch)), row_, col_ + i, attr.Value());
  }
  // GotoXY counts from the current window while PutText uses window_, so both must be the same
  // window.
  GotoXY(col_ + static_cast<int>(pos_ - first_), row_);
  ShowPointerIfMouse();
}

// Insert mode shows the underline cursor, overwrite mode the block.
void EntryField::ShowCursorShape() const { CursorShape(insert_ ? CursorUnderline : CursorFullBlock); }
