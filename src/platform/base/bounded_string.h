// A text of at most N characters (N up to 255) held in place, as the data segment keeps its
// strings: the length in one byte, then the characters.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

template <std::size_t N>
class BoundedString {
  static_assert(N <= 255, "the length is held in one byte");

 public:
  BoundedString() = default;
  BoundedString(std::string_view s) { Assign(s); }
  // Keeps the first N characters of s.
  void Assign(std::string_view s) {
    len_ = static_cast<std::uint8_t>(std::min(s.size(), N));
    std::memcpy(data_, s.data(), len_);
  }
  std::string_view View() const { return {data_, len_}; }
  std::string Str() const { return std::string(View()); }
  std::size_t size() const { return len_; }
  bool empty() const { return len_ == 0; }
  char operator[](std::size_t i) const { return data_[i]; }

 private:
  std::uint8_t len_ = 0;
  char data_[N] = {};
};

using ShortString = BoundedString<255>;
