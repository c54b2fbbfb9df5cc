// The toolkit's key-to-command processor over a caller-owned key table.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/pc/keys.h"

using CommandCode = std::uint8_t;

// A key and the command it stands for, as key tables are written.
struct KeyBinding {
  KeyWord key;
  CommandCode cmd;
};

class CommandProcessor {
 public:
  // The table is the caller's buffer, zero-filled, with room for capacity bytes of bindings.
  CommandProcessor(std::uint8_t* table, std::size_t capacity);
  // Binds a key to a command; a key already bound gets the new command. False when the table is full.
  bool AddCommand(CommandCode cmd, KeyWord key);
  // Binds every key of a table; false when the table ran out of room.
  bool AddCommands(std::span<const KeyBinding> bindings);
  // Removes a key's binding, if it has one.
  void RemoveCommand(KeyWord key);
  // Binds exactly this key word, its scan code and its character, ahead of the binding of its
  // character alone: Ctrl-S (scan 1Fh, character 13h) then means its command while a pasted or
  // typed character 13h still finds the binding of the character. False when the table is full.
  bool AddExactCommand(CommandCode cmd, KeyWord key);
  // Removes the exact binding of a key word, if it has one.
  void RemoveExactCommand(KeyWord key);
  // Delivers unbound control characters (1 to 31) as typed characters (code 1).
  void SetControlCharsTyped(bool on) { controlCharsTyped_ = on; }
  // Reads mouse buttons as keys.
  void SetMouseButtons(bool on) { mouseButtons_ = on; }
  bool MouseButtons() const { return mouseButtons_; }
  // The command of a key: a key with a character is looked up by its character alone, one without
  // by its scan code; an unbound key gives 1 for a typed character and 0 for nothing.
  CommandCode Translate(KeyWord key) const;
  // The command bound to this key word (exactly, else by its character or scan code), or 0.
  CommandCode BindingOf(KeyWord key) const;
  // Waits for a key or mouse button and translates it; the key word goes to lastKey.
  CommandCode GetCommand(KeyWord& lastKey);

 private:
  std::uint8_t* Find(KeyWord key) const;
  std::uint8_t* FindExact(KeyWord key) const;
  // The exact binding of a key word, else the binding of its character (or scan code).
  std::uint8_t* Bound(KeyWord key) const;
  bool Add(CommandCode cmd, std::uint8_t ch, std::uint8_t scan);
  void Remove(std::uint8_t* e);
  std::uint8_t* table_;
  std::size_t capacity_;
  bool controlCharsTyped_ = false;
  bool mouseButtons_ = false;
};

// With a mouse present: shows the pointer (character 4 in 0x4F, 0x70 on monochrome screens) and lets
// the processor read the buttons, the right one bound to one command and the left to another.
void BindMouseButtons(CommandProcessor& cp, CommandCode right, CommandCode left);
