// DOS path rules over Linux paths: expansion to a full name and splitting into parts.
// Names inside the program are code page 437 bytes.
#pragma once
#include <string>
#include <string_view>

// The current directory as a full path (no trailing separator except for the root).
std::string CurrentDirectory();
// The name as a full path: the current directory in front of a relative name, "." and ".."
// components resolved, repeated separators folded, letters upper-cased.
std::string FExpand(std::string_view name);
// The directory part, up to and including the last separator ("" when there is none).
std::string JustPathName(std::string_view name);
// The part after the last separator.
std::string JustFileName(std::string_view name);
// The extension of the file name part without its dot ("" when it has no dot).
std::string JustExtension(std::string_view name);
// The name without the extension of its file name part (and without the dot).
std::string ForceNoExtension(std::string_view name);
// True when the file name part has a dot.
bool HasExtension(std::string_view name);
