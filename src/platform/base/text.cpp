/*
 * Copies each text it is given and returns a new string, so the caller's bytes stay as they were;
 * letter case changes touch ASCII letters only.
 */
#include "platform/base/text.h"

std::string AddBackslash(std::string_view s) {
  std::string out(s);
  if (!out.empty() && out.back() != DirSeparator) out += DirSeparator;
  return out;
}

std::string LongToStr(std::int32_t l) { return std::to_string(l); }

// Text that is too long loses its end, not its start: with width 3 and '0', "7" becomes "007" but
// "1234" becomes "123".
std::string PadLeft(std::string_view s, char ch, std::size_t width) {
  if (s.size() >= width) return std::string(s.substr(0, width));
  return std::string(width - s.size(), ch) + std::string(s);
}

std::string PadRight(std::string_view s, char ch, std::size_t width) {
  if (s.size() >= width) return std::string(s.substr(0, width));
  return std::string(s) + std::string(width - s.size(), ch);
}

std::string TrimTrailing(std::string_view s, char ch) {
  std::size_t n = s.size();
  while (n > 0 && s[n - 1] == ch) --n;
  return std::string(s.substr(0, n));
}

// On an all-blank text the first loop brings b up to e, the second stops at once, and the result
// is empty.
std::string TrimBlanks(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && s[b] == ' ') ++b;
  while (e > b && s[e - 1] == ' ') --e;
  return std::string(s.substr(b, e - b));
}

std::string UpperCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = UpperCaseChar(c);
  return out;
}

std::string LowerCase(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}
