// Fuzz target for the key map's reader: any text gives bindings and problems on lines of the
// text, in order, each binding a named key with a named command (or freed), no key twice; any
// key name that reads gives a key word whose own name reads back to it.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/command_names.h"
#include "app/key_map.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const std::optional<KeyWord> key = ParseKeyName(text))
    if (ParseKeyName(KeyName(*key)) != key) std::abort();
  int lines = 1;
  for (char c : text) lines += c == '\n';
  const KeyMap map = ParseKeyMap(text);
  int last = 0;
  for (const KeyMapBinding& b : map.bindings) {
    if (b.line <= last || b.line > lines) std::abort();
    last = b.line;
    if (ParseKeyName(KeyName(b.key)) != b.key) std::abort();
    if (!b.free && CommandNameOf(b.command).empty()) std::abort();
    for (const KeyMapBinding& other : map.bindings)
      if (&other != &b && other.key == b.key) std::abort();
  }
  for (const KeyMapProblem& p : map.problems)
    if (p.line < 1 || p.line > lines || p.text.empty()) std::abort();
  return 0;
}
