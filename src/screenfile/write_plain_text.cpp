// The plain-text writer: the characters only, a form feed first for Home and Clear Screen.
#include "screenfile/row_writer.h"
#include "screenfile/writers.h"

namespace {

class PlainTextFormat : public RowFormat {
 public:
  bool ReadsAttrs() const override { return false; }

  void Start(ScreenFileOutput& out, std::uint16_t action) override {
    if (action == ActionHome || action == ActionClearScreen) out.Write("\f");
  }

  void Row(ScreenFileOutput& out, std::string_view chars, std::string_view) override { out.WriteLine(chars); }
};

}  // namespace

void WritePlainText(std::string_view name, std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2,
                    std::uint16_t action) {
  PlainTextFormat format;
  WriteRows(name, x1, y1, x2, y2, action, format);
}
