// A text of at most N characters held in place, as the data segment keeps its strings: the
// length, then the characters. The length takes one byte up to 255 characters, two beyond.
#pragma once
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

// What Assign does with a text longer than N: keep its first N characters (a description, a
// code), or keep nothing (a path, whose first N characters could name another file).
enum class Overlong : std::uint8_t { Cut, Refuse };

template <std::size_t N, Overlong overlong = Overlong::Cut>
class BoundedString {
  static_assert(N <= 0xFFFF, "the length is held in at most two bytes");
  using Length = std::conditional_t<(N <= 0xFF), std::uint8_t, std::uint16_t>;

 public:
  BoundedString() = default;
  BoundedString(std::string_view s) { Assign(s); }
  // Keeps s, or as much of it as the rule for an overlong text allows.
  void Assign(std::string_view s) {
    if (s.size() > N && overlong == Overlong::Refuse) s = {};
    len_ = static_cast<Length>(std::min(s.size(), N));
    if (len_ > 0) std::memcpy(data_, s.data(), len_);
  }
  std::string_view View() const { return {data_, len_}; }
  std::string Str() const { return std::string(View()); }
  std::size_t size() const { return len_; }
  bool empty() const { return len_ == 0; }
  char operator[](std::size_t i) const { return data_[i]; }

 private:
  Length len_ = 0;
  char data_[N] = {};
};

using ShortString = BoundedString<255>;

// The longest path Linux opens: PATH_MAX less the terminating zero.
constexpr std::size_t PathMaxLength = PATH_MAX - 1;
// A path of any length Linux allows; a longer text is no path and is kept as the empty one.
using PathString = BoundedString<PathMaxLength, Overlong::Refuse>;
