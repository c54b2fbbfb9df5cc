// The picture: the ANSI writer's bytes drawn by libansilove, the renderer the BBS art scene uses.
#include <ansilove.h>

#include <string>
#include <utility>
#include <vector>

#include "screenfile/row_writer.h"
#include "screenfile/writers.h"

namespace {

// The bytes libansilove's ANSI reader acts on wherever they stand, so that no glyph of theirs
// can be drawn: TAB, LF, CR, ^Z (the end of its input) and ESC.
constexpr bool ControlToTheRenderer(std::uint8_t ch) { return ch == 9 || ch == 10 || ch == 13 || ch == 26 || ch == 27; }

// One rendering by libansilove, its memory given back at the end of the scope. The input is
// borrowed: libansilove unmaps an input only when it mapped a file itself, which it is told by
// the value its start leaves in the buffer, put back before the clean-up.
class AnsiloveRendering {
 public:
  AnsiloveRendering() { started_ = ansilove_init(&ctx_, &options_) == 0; }
  ~AnsiloveRendering() {
    if (!started_) return;
    ctx_.buffer = unmapped_;
    ctx_.length = ctx_.maplen = 0;
    ansilove_clean(&ctx_);
  }
  AnsiloveRendering(const AnsiloveRendering&) = delete;
  AnsiloveRendering& operator=(const AnsiloveRendering&) = delete;

  // Draws ANSI bytes 80 columns wide in the VGA 8x16 font, 8 pixels a column: the PNG's bytes,
  // or libansilove's message in failure.
  bool Render(std::string_view ansi, bool iceColors, std::string& png, std::string& failure) {
    if (!started_) {
      failure = "libansilove could not start";
      return false;
    }
    unmapped_ = ctx_.buffer;
    options_.columns = 80;
    options_.font = ANSILOVE_FONT_CP437;
    options_.bits = 8;
    options_.icecolors = iceColors;
    ctx_.buffer = reinterpret_cast<std::uint8_t*>(const_cast<char*>(ansi.data()));
    ctx_.length = ansi.size();
    if (ansilove_ansi(&ctx_, &options_) != 0 || ctx_.png.buffer == nullptr || ctx_.png.length <= 0) {
      const char* message = ansilove_error(&ctx_);
      failure = std::string("libansilove: ") + (message ? message : "the picture could not be made");
      return false;
    }
    png.assign(reinterpret_cast<const char*>(ctx_.png.buffer), static_cast<std::size_t>(ctx_.png.length));
    return true;
  }

 private:
  ansilove_ctx ctx_{};
  ansilove_options options_{};
  std::uint8_t* unmapped_ = nullptr;
  bool started_ = false;
};

}  // namespace

WriteResult WritePng(const Document& doc, const Rect& area, SaveAction action, const ExportStyle& style) {
  const Rect r = area.Within(doc.Bounds());
  const std::vector<std::span<const Cell>> rows = TrimmedRows(doc, area, Trailing::UncolouredBlanks);
  for (std::size_t y = 0; y < rows.size(); ++y)
    for (std::size_t x = 0; x < rows[y].size(); ++x)
      if (ControlToTheRenderer(rows[y][x].ch))
        return {{}, UnwritableCell{r.x1 + static_cast<int>(x), r.y1 + static_cast<int>(y), UnwritableCell::Why::Character}, {}};
  WriteResult ansi = WriteAnsi(doc, area, action);
  if (style.iceColors) ansi.bytes.insert(0, AnsiIceIntroducer);
  WriteResult picture;
  AnsiloveRendering rendering;
  rendering.Render(ansi.bytes, style.iceColors, picture.bytes, picture.failure);
  return picture;
}
