// Small file operations shared by start-up, save, load and the codes file reader.
#pragma once
#include <string_view>

// True when the name holds "?" or "*".
bool IsWildcard(std::string_view name);
// True when a file (not a directory) of that name or pattern exists.
bool FileExists(std::string_view name);
