// The BBS screen codes: the built-in list, the user codes file, and the list to pick from.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/bounded_string.h"

// One built-in code: its list text (a description padded to 17 characters, then the code in
// brackets) and the bytes it puts into the drawing.
struct BuiltinCode {
  std::string_view listText;
  std::string_view code;
};

constexpr std::size_t BuiltinCodeCount = 64;
extern const std::array<BuiltinCode, BuiltinCodeCount> BuiltinCodes;

// The user codes file, looked for in the current directory at start-up.
constexpr std::string_view CodesFileName = "Codes.VLM";
constexpr std::size_t UserCodeCapacity = 100;
constexpr std::size_t UserDescriptionLength = 30;
constexpr std::size_t UserCodeLength = 25;

// One user code: what the list shows, and the exact bytes that go into the drawing.
struct UserCode {
  BoundedString<UserDescriptionLength> description;
  BoundedString<UserCodeLength> code;
};

// The user codes, the first count entries filled in file order; made in the arena at start-up.
struct UserCodeTable {
  std::array<UserCode, UserCodeCapacity> entries;
  std::uint16_t count = 0;
};

// Makes the user codes table and fills it from the user codes file at start-up; nullptr when
// there is no room.
void LoadUserCodes(UserCodeTable*& table);
// Releases the user codes table at exit.
void FreeUserCodes(UserCodeTable*& table);
// Shows the list of codes (the user's when there are any, else the built-in ones) and gives
// back the chosen code's text, or the empty text when the list was left without a choice.
std::string PickBbsCode(const UserCodeTable* table);
