// Helpers on the program's byte-string texts (code page 437 bytes, at most 255 characters).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

constexpr std::size_t MaxTextLength = 255;

// The directory separator; a trailing one marks a directory.
constexpr char DirSeparator = '/';

// S with the directory separator appended, unless S is empty or already ends in one.
std::string AddBackslash(std::string_view s);
// The decimal digits of L, with a minus sign when negative.
std::string LongToStr(std::int32_t l);
// S cut to its first Width characters, or padded on the left with Ch to Width.
std::string PadLeft(std::string_view s, char ch, std::size_t width);
// S cut to Width characters, or padded on the right with Ch to Width.
std::string PadRight(std::string_view s, char ch, std::size_t width);
// S without the run of Ch at its end.
std::string TrimTrailing(std::string_view s, char ch);
// S without blanks at its start and end.
std::string TrimBlanks(std::string_view s);
// An ASCII letter upper-cased, any other byte as it is (the DOS rule; accented letters stay).
constexpr char UpperCaseChar(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
// S with ASCII letters upper-cased.
std::string UpperCase(std::string_view s);
// S with ASCII letters lower-cased.
std::string LowerCase(std::string_view s);

// The text's encoding, for EscapeControls: code page 437 (the editor's screen), or UTF-8 (the
// host's names on standard error), where the C1 controls U+0080 to U+009F are controls too.
enum class TextBytes { Cp437, Utf8 };
// S with every control character shown as an escape, never raw, so that a name or value cannot
// steer the terminal it is shown on: tab, line feed and carriage return as \t, \n and \r, the
// other C0 controls and DEL as three octal digits (ESC as \033), and in UTF-8 each byte of a
// C1 control likewise (\302\233).
std::string EscapeControls(std::string_view s, TextBytes bytes = TextBytes::Cp437);
