// The screen-file picker over a wildcard pattern.
#pragma once
#include <string>
#include <string_view>

// The full name of the picked file, or the empty text when the picker is left without a choice.
std::string PickScreenFile(std::string_view pattern);
