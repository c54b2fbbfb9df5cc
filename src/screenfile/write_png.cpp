// The picture: the ANSI writer's bytes drawn by libansilove, the renderer the BBS art scene uses.
#include <algorithm>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "screenfile/ansilove_library.h"
#include "screenfile/row_writer.h"
#include "screenfile/writers.h"

namespace {

// The bytes libansilove's ANSI reader acts on wherever they stand, so that no glyph of theirs
// can be drawn from ANSI bytes: TAB, LF, CR, ^Z (the end of its input) and ESC.
constexpr bool ControlToTheRenderer(std::uint8_t ch) { return ch == 9 || ch == 10 || ch == 13 || ch == 26 || ch == 27; }

// libansilove's readers the picture is drawn by.
enum class Loader { Ansi, Binary };

// One rendering by libansilove (loaded for it), its memory given back at the end of the scope. The input is
// borrowed: libansilove unmaps an input only when it mapped a file itself, which it is told by
// the value its start leaves in the buffer, put back before the clean-up.
class AnsiloveRendering {
 public:
  AnsiloveRendering() { started_ = ansilove_.Loaded() && ansilove_.init(&ctx_, &options_) == 0; }
  ~AnsiloveRendering() {
    if (!started_) return;
    ctx_.buffer = unmapped_;
    ctx_.length = ctx_.maplen = 0;
    ansilove_.clean(&ctx_);
  }
  AnsiloveRendering(const AnsiloveRendering&) = delete;
  AnsiloveRendering& operator=(const AnsiloveRendering&) = delete;

  // Draws the input so many columns wide in the VGA 8x16 font, 8 pixels a column: the PNG's bytes,
  // or libansilove's message in failure.
  bool Render(std::string_view input, Loader loader, int columns, bool iceColors, std::string& png, std::string& failure) {
    if (!ansilove_.Loaded()) {
      failure = ansilove_.Failure();
      return false;
    }
    if (!started_) {
      failure = "libansilove: it could not start";
      return false;
    }
    unmapped_ = ctx_.buffer;
    options_.columns = static_cast<std::int16_t>(columns);
    options_.font = ANSILOVE_FONT_CP437;
    options_.bits = 8;
    options_.icecolors = iceColors;
    ctx_.buffer = reinterpret_cast<std::uint8_t*>(const_cast<char*>(input.data()));
    ctx_.length = input.size();
    const int drawn = loader == Loader::Ansi ? ansilove_.ansi(&ctx_, &options_) : ansilove_.binary(&ctx_, &options_);
    if (drawn != 0 || ctx_.png.buffer == nullptr || ctx_.png.length <= 0) {
      const char* message = ansilove_.error(&ctx_);
      failure = std::string("libansilove: ") + (message ? message : "the picture could not be made");
      return false;
    }
    png.assign(reinterpret_cast<const char*>(ctx_.png.buffer), static_cast<std::size_t>(ctx_.png.length));
    return true;
  }

 private:
  AnsiloveLibrary ansilove_;
  ansilove_ctx ctx_{};
  ansilove_options options_{};
  std::uint8_t* unmapped_ = nullptr;
  bool started_ = false;
};

// The rows as libansilove's binary reader takes them: a character and an attribute for each of the
// columns' cells, blank black after a row's cells, down to the last row that has any. Outside iCE
// colours bit 7 is left out: a still picture shows blinking text as its colours, and the reader
// would draw a blinking cell on black with a grey background.
std::string BinaryCells(const std::vector<std::span<const Cell>>& rows, int columns, bool iceColors) {
  std::size_t used = rows.size();
  while (used > 0 && rows[used - 1].empty()) --used;
  std::string cells;
  const auto width = static_cast<std::size_t>(columns);
  cells.reserve(std::max<std::size_t>(used, 1) * width * 2);
  for (std::size_t y = 0; y < std::max<std::size_t>(used, 1); ++y)
    for (std::size_t x = 0; x < width; ++x) {
      const Cell c = y < used && x < rows[y].size() ? rows[y][x] : Cell{' ', 0};
      cells += static_cast<char>(c.ch);
      cells += static_cast<char>(iceColors ? c.attr : c.attr & ~Attr::Blink);
    }
  return cells;
}

}  // namespace

WriteResult WritePng(const Document& doc, const Rect& area, SaveAction action, const WriteStyle& style) {
  const std::vector<std::span<const Cell>> rows = TrimmedRows(doc, area, Trailing::UncolouredBlanks, doc.Cols());
  bool ansiCarriesEveryCell = true;
  for (const std::span<const Cell> row : rows)
    for (const Cell c : row) ansiCarriesEveryCell = ansiCarriesEveryCell && !ControlToTheRenderer(c.ch);
  std::string input;
  if (ansiCarriesEveryCell) {
    input = WriteAnsi(doc, area, action).bytes;
    if (style.iceColors) input.insert(0, AnsiIceIntroducer);
  } else {
    input = BinaryCells(rows, doc.Cols(), style.iceColors);
  }
  WriteResult picture;
  AnsiloveRendering rendering;
  rendering.Render(input, ansiCarriesEveryCell ? Loader::Ansi : Loader::Binary, doc.Cols(), style.iceColors, picture.bytes,
                   picture.failure);
  return picture;
}
