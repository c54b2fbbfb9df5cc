/*
 * Builds new strings from byte views without changing the input or keeping state between calls.
 * Lengths count bytes, so a UTF-8 character may be cut by padding. Only EscapeControls looks at
 * the encoding, passing bytes without a letter escape to OctalEscape.
 */
#include "platform/base/text.h"

std::string AddBackslash(std::string_view s) {
  std::string out(s);
  if (!out.empty() && out.back() != DirSeparator) out += DirSeparator;
  return out;
}

std::string LongToStr(std::int32_t l) { return std::to_string(l); }

std::string PadLeft(std::string_view s, char ch, std::size_t width) {
  // Returning here also keeps the unsigned width - s.size() from wrapping to a huge count.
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

std::string TrimBlanks(std::string_view s) {
  // The second loop stops at b, so blanks alone give an empty result.
  std::size_t b = 0, e = s.size();
  while (b < e && s[b] == ' ') ++b;
  while (e > b && s[e - 1] == ' ') --e;
  return std::string(s.substr(b, e - b));
}

namespace {

// A byte as a backslash and three octal digits.
std::string OctalEscape(unsigned char c) {
  // Two, three and three bits: DEL, 0x7F, gives 1, 7, 7, so \177.
  const char digits[] = {'\\', static_cast<char>('0' + (c >> 6)), static_cast<char>('0' + ((c >> 3) & 7)),
                         static_cast<char>('0' + (c & 7))};
  return std::string(digits, 4);
}

}  // namespace

std::string EscapeControls(std::string_view s, TextBytes bytes) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Where char is signed, bytes from 0x80 up would be negative and pass the c < 0x20 test.
    const auto c = static_cast<unsigned char>(s[i]);
    if (c == '\t') out += "\\t";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (c < 0x20 || c == 0x7F) out += OctalEscape(c);
    else if (bytes == TextBytes::Utf8 && c == 0xC2 && i + 1 < s.size() &&
             static_cast<unsigned char>(s[i + 1]) >= 0x80 && static_cast<unsigned char>(s[i + 1]) <= 0x9F) {
      out += OctalEscape(c) + OctalEscape(static_cast<unsigned char>(s[i + 1]));
      // The pair's second byte is already written; without this step it would be handled again and
      // copied raw.
      ++i;
    } else out += static_cast<char>(c);
  }
  return out;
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
