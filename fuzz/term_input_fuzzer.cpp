// Fuzz target for the terminal input decoder: any bytes, split anywhere, decode to the same
// events as when they arrive whole, and every mouse event lies on the screen.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/terminal/term_input.h"

namespace {

std::vector<TermInput> DecodeAll(std::string_view bytes, std::size_t split) {
  TermDecoder decoder;
  std::vector<TermInput> out;
  auto drain = [&] {
    while (auto in = decoder.Next()) out.push_back(*in);
  };
  decoder.Feed(bytes.substr(0, split));
  drain();
  decoder.Feed(bytes.substr(split));
  drain();
  decoder.Expire();
  drain();
  return out;
}

bool Same(const TermInput& a, const TermInput& b) {
  return a.kind == b.kind && a.flags == b.flags && a.event.kind == b.event.kind && a.event.key == b.event.key &&
         a.event.x == b.event.x && a.event.y == b.event.y;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  std::size_t split = bytes.empty() ? 0 : data[0] % (bytes.size() + 1);
  std::vector<TermInput> whole = DecodeAll(bytes, bytes.size());
  std::vector<TermInput> parts = DecodeAll(bytes, split);
  if (whole.size() != parts.size()) std::abort();
  for (std::size_t i = 0; i < whole.size(); ++i) {
    if (!Same(whole[i], parts[i])) std::abort();
    const ConsoleEvent& e = whole[i].event;
    if (whole[i].kind == TermInput::Event && e.kind != ConsoleEvent::KeyPress &&
        (e.x < 1 || e.x > 80 || e.y < 1 || e.y > 25))
      std::abort();
  }
  return 0;
}
