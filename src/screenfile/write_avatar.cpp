// The Avatar writer: colour commands (^V ^A attr) and run-length repeats (^Y char count).
#include "screenfile/row_writer.h"
#include "screenfile/writers.h"

namespace {

constexpr char AvatarCommand = 22;  // ^V
constexpr char AvatarSetAttr = 1;   // ^V ^A attr
constexpr char AvatarGoto = 8;      // ^V ^H row column
constexpr char AvatarClear = 12;    // ^L
constexpr char AvatarRepeat = 25;   // ^Y char count

class AvatarFormat : public RowFormat {
 public:
  void Start(ScreenFileOutput& out, std::uint16_t action) override {
    if (action == ActionHome) out.Write(std::string{AvatarCommand, AvatarGoto, 1, 1});
    else if (action == ActionClearScreen) out.Write(std::string(1, AvatarClear));
  }

  void Row(ScreenFileOutput& out, std::string_view chars, std::string_view attrs) override {
    // True when cells i and j hold the same character in the same attribute.
    auto same = [&](std::size_t i, std::size_t j) { return chars[i] == chars[j] && attrs[i] == attrs[j]; };
    const std::size_t n = chars.size();
    std::string pending;
    bool runOpen = false;
    int runCount = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const auto attr = static_cast<std::uint8_t>(attrs[i]);
      if (NeedsColorChange(assumed_, chars[i], attr)) {
        pending += std::string{AvatarCommand, AvatarSetAttr, static_cast<char>(attr)};
        assumed_ = attr;
      }
      if (!runOpen) {
        if (i + 2 < n && same(i, i + 1) && same(i, i + 2)) {
          runOpen = true;
          runCount = 1;
        } else {
          pending += chars[i];
        }
      } else if (i + 1 < n && same(i, i + 1)) {
        ++runCount;
      } else {
        pending += std::string{AvatarRepeat, chars[i], static_cast<char>(runCount + 1)};
        runOpen = false;
      }
      WriteIfLonger(out, pending, PendingLineLimit);
    }
    out.Write(pending);
    out.Write("\r\n");
  }

 private:
  std::uint8_t assumed_ = 0;
};

}  // namespace

void WriteAvatar(std::string_view name, std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2,
                 std::uint16_t action) {
  AvatarFormat format;
  WriteRows(name, x1, y1, x2, y2, action, format);
}
