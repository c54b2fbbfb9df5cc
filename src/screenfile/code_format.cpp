/*
 * Turns an attribute into hexadecimal text and tests a byte prefix.
 */
#include "screenfile/code_format.h"

std::string HexAttr(std::uint8_t attr) {
  constexpr char Digits[] = "0123456789ABCDEF";
  // 0x1E gives "1E": high four bits first.
  return {Digits[attr >> 4], Digits[attr & 0x0F]};
}

bool StartsWith(std::span<const std::uint8_t> bytes, std::string_view text) {
  // Keeps the loop inside the span.
  if (bytes.size() < text.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (bytes[i] != static_cast<std::uint8_t>(text[i])) return false;
  return true;
}
