// The toolkit's one-line entry field: a line editor over a field of a window row, which scrolls
// sideways when the text is wider than the field.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/toolkit/command_processor.h"
#include "platform/toolkit/window.h"

struct EntryFieldColors {
  ColorPair edit;     // the field while it is edited
  ColorPair control;  // control characters inside the field
};

class EntryField {
 public:
  // A field of width columns from (col, row) of the window, holding at most maxChars characters;
  // with upperCase, typed letters go in as capitals. Without controlChars no control character
  // goes into the text (a file name), and Ctrl-U and Ctrl-Y clear the field.
  EntryField(const Window& window, int row, int col, int width, std::size_t maxChars, EntryFieldColors colors,
             bool upperCase, bool controlChars = true);
  EntryField(const EntryField&) = delete;
  EntryField& operator=(const EntryField&) = delete;

  // Edits text, starting with the cursor after its end, until Enter (true; text holds the edited
  // text) or Esc (false; text is unchanged). The window must be current.
  bool Edit(std::string& text);
  // Edits text as Edit does, until Enter, Esc or one of the leave keys (to move to another field
  // of a form); returns the key. For every key but Esc, text holds the edited text.
  KeyWord EditUntil(std::string& text, std::span<const KeyWord> leaveKeys);

 private:
  void Act(CommandCode cmd, KeyWord key);
  void Type(std::uint8_t ch);
  // The cursor to the start of the word before it, or after the word it is in.
  void WordLeft();
  void WordRight();
  // Deletes from the start of the word before the cursor up to the cursor.
  void DeleteWordLeft();
  // Keeps the cursor inside the shown part of the text.
  void Scroll();
  // Draws the shown part of the text and puts the cursor on its place.
  void Show();
  void ShowCursorShape() const;

  const Window& window_;
  int row_, col_, width_;
  std::size_t maxChars_;
  EntryFieldColors colors_;
  bool upperCase_;
  bool controlChars_;
  std::string text_;
  std::size_t pos_ = 0;    // cursor index in the text (0 to its length)
  std::size_t first_ = 0;  // index of the first character shown
  bool insert_ = true;
  static constexpr std::size_t KeyRoom = 64;
  std::uint8_t keyTable_[KeyRoom] = {};
  CommandProcessor keys_{keyTable_, KeyRoom};
};
