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
// The same full path with every letter as it was spelled.
std::string FullPath(std::string_view name);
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

// A name split into its directory (with the trailing separator), base name and extension (the
// text from the last dot of the file name part, the dot included).
struct PathParts {
  std::string dir, base, ext;
};
PathParts FSplit(std::string_view name);

// True when the two names are equal as a DOS drive compares them (letter case ignored).
bool SameDosName(std::string_view a, std::string_view b);
// True when a file name (no directory) matches a DOS wildcard pattern. Both are split at their
// last dot; in each half "*" matches the rest of it and "?" one character, or none at its end;
// letter case is ignored. "*.*" matches every name, names without a dot too.
bool MatchesWildcard(std::string_view pattern, std::string_view name);
// True when the name holds a wildcard ("?" or "*").
bool HasWildcard(std::string_view name);
