// Code page 437, the PC's character set, and its translation to and from Unicode.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// The Unicode character that shows CP437 code c; codes 1-31 and 127 are their pictures (☺ ♪ ⌂).
char32_t Cp437ToUnicode(std::uint8_t c);
// The CP437 code for a Unicode character, or -1 when code page 437 has none. Besides the table's
// own characters, the C0 controls and DEL map to themselves.
int UnicodeToCp437(char32_t u);
// The CP437 code that shows a Unicode character best: its own code, else for typographic quotes,
// dashes and the like the plain ASCII character they stand for; -1 when there is none.
int NearestCp437(char32_t u);
// CP437 bytes as UTF-8 text.
std::string Cp437ToUtf8(std::string_view bytes);
// Appends the UTF-8 form of one Unicode character.
void AppendUtf8(std::string& out, char32_t u);
// UTF-8 text as CP437 bytes; characters without a CP437 code become '?', invalid UTF-8 bytes too.
std::string Utf8ToCp437(std::string_view text);
// The capital of a CP437 letter as a DOS drive compares names: ASCII letters and the accented
// letters that code page 437 holds in both cases (ü é ä å ç æ ö ñ); every other code unchanged.
std::uint8_t Cp437UpperCase(std::uint8_t c);
