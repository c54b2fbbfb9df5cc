/*
 * Turns key words into command codes by linear search of a byte table that the caller supplies and
 * that is edited in place. Lookups try an entry binding both character and scan code before a
 * looser one, and an unbound typed character yields command 1. Adding and removing keep the
 * entries in use contiguous from the start, because every search stops at the first free one.
 */
#include "platform/toolkit/command_processor.h"

#include <cstring>

#include "platform/pc/keyboard.h"
#include "platform/pc/mouse.h"

// Table layout: entries of four bytes (character, scan code, command, 1 = in use); the first entry
// whose last byte is 0 ends the table. An entry holds a character alone (scan code 0), a scan
// code alone (character 0), or both for a key word bound exactly.
namespace {
constexpr std::size_t EntrySize = 4;

// A key with a character ignores its own scan code: character 13 with scan code 28 matches the
// entry 13, 0 but not 13, 28, which only FindExact finds.
bool Matches(const std::uint8_t* e, KeyWord key) {
  std::uint8_t ch = KeyChar(key);
  if (ch != 0) return e[0] == ch && e[1] == 0;
  return e[0] == 0 && e[1] == KeyScan(key);
}
}  // namespace

CommandProcessor::CommandProcessor(std::uint8_t* table, std::size_t capacity)
    : table_(table), capacity_(capacity) {}

std::uint8_t* CommandProcessor::Find(KeyWord key) const {
  for (std::size_t i = 0; i + EntrySize <= capacity_ && table_[i + 3]; i += EntrySize)
    if (Matches(table_ + i, key)) return table_ + i;
  return nullptr;
}

std::uint8_t* CommandProcessor::FindExact(KeyWord key) const {
  if (KeyChar(key) == 0 || KeyScan(key) == 0) return nullptr;
  for (std::size_t i = 0; i + EntrySize <= capacity_ && table_[i + 3]; i += EntrySize)
    if (table_[i] == KeyChar(key) && table_[i + 1] == KeyScan(key)) return table_ + i;
  return nullptr;
}

// Appends over the end mark without writing a new one, so the bytes after the last entry must
// already be zero; Remove keeps that true. False means the table is full.
bool CommandProcessor::Add(CommandCode cmd, std::uint8_t ch, std::uint8_t scan) {
  std::size_t i = 0;
  while (i + EntrySize <= capacity_ && table_[i + 3]) i += EntrySize;
  if (i + EntrySize > capacity_) return false;
  table_[i] = ch;
  table_[i + 1] = scan;
  table_[i + 2] = cmd;
  table_[i + 3] = 1;
  return true;
}

bool CommandProcessor::AddCommand(CommandCode cmd, KeyWord key) {
  if (std::uint8_t* e = Find(key)) {
    e[2] = cmd;
    return true;
  }
  return Add(cmd, KeyChar(key), KeyChar(key) ? 0 : KeyScan(key));
}

bool CommandProcessor::AddExactCommand(CommandCode cmd, KeyWord key) {
  if (KeyChar(key) == 0 || KeyScan(key) == 0) return AddCommand(cmd, key);
  if (std::uint8_t* e = FindExact(key)) {
    e[2] = cmd;
    return true;
  }
  return Add(cmd, KeyChar(key), KeyScan(key));
}

bool CommandProcessor::AddCommands(std::span<const KeyBinding> bindings) {
  bool all = true;
  // AddCommand stands before the && so that one failure does not skip the remaining bindings.
  for (const KeyBinding& b : bindings) all = AddCommand(b.cmd, b.key) && all;
  return all;
}

void CommandProcessor::Remove(std::uint8_t* e) {
  if (!e) return;
  std::uint8_t* end = e;
  while (end + EntrySize <= table_ + capacity_ && end[3]) end += EntrySize;
  // Closes the gap: removing the first of three entries puts end at e + 12, moves 8 bytes down and
  // clears the last 4 as the new end mark.
  std::memmove(e, e + EntrySize, end - e - EntrySize);
  std::memset(end - EntrySize, 0, EntrySize);
}

void CommandProcessor::RemoveCommand(KeyWord key) { Remove(Find(key)); }

void CommandProcessor::RemoveExactCommand(KeyWord key) { Remove(FindExact(key)); }

std::uint8_t* CommandProcessor::Bound(KeyWord key) const {
  std::uint8_t* e = FindExact(key);
  return e ? e : Find(key);
}

CommandCode CommandProcessor::BindingOf(KeyWord key) const {
  const std::uint8_t* e = Bound(key);
  return e ? e[2] : 0;
}

CommandCode CommandProcessor::Translate(KeyWord key) const {
  if (const std::uint8_t* e = Bound(key)) return e[2];
  std::uint8_t ch = KeyChar(key);
  // Character 127, and keys without a character, give 0 when unbound.
  if ((ch >= 32 && ch <= 126) || ch >= 128) return 1;
  if (ch >= 1 && ch <= 31 && controlCharsTyped_) return 1;
  return 0;
}

CommandCode CommandProcessor::GetCommand(KeyWord& lastKey) {
  lastKey = ReadKeyWord(mouseButtons_);
  return Translate(lastKey);
}

void BindMouseButtons(CommandProcessor& cp, CommandCode right, CommandCode left) {
  if (!MousePresent()) return;
  SetTextPointer(4, 0x4F, 0x70);
  ShowPointer();
  cp.SetMouseButtons(true);
  cp.AddCommand(right, Key::MouseRight);
  cp.AddCommand(left, Key::MouseLeft);
}
