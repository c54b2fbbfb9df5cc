// The picture: the ANSI writer's bytes drawn by libansilove, the renderer the BBS art scene uses.
#include <algorithm>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <png.h>

#include "platform/host/shared_library.h"
#include "screenfile/ansilove_library.h"
#include "screenfile/cell_formats.h"
#include "screenfile/row_writer.h"
#include "screenfile/writers.h"

namespace {

// The bytes libansilove's ANSI reader acts on wherever they stand, so that no glyph of theirs
// can be drawn from ANSI bytes: TAB, LF, CR, ^Z (the end of its input) and ESC.
constexpr bool ControlToTheRenderer(std::uint8_t ch) { return ch == 9 || ch == 10 || ch == 13 || ch == 26 || ch == 27; }

// libansilove's readers the picture is drawn by.
enum class Loader { Ansi, Binary, XBin, Artworx, IceDraw, Tundra };

// libansilove's reader of a format of cells.
Loader LoaderOf(CellFormat format) {
  switch (format) {
    case CellFormat::Bin: return Loader::Binary;
    case CellFormat::Adf: return Loader::Artworx;
    case CellFormat::Idf: return Loader::IceDraw;
    case CellFormat::Tundra: return Loader::Tundra;
    default: return Loader::XBin;
  }
}

// One of libansilove's readers on the context.
int Draw(const AnsiloveLibrary& ansilove, Loader loader, ansilove_ctx& ctx, ansilove_options& options) {
  switch (loader) {
    case Loader::Ansi: return ansilove.ansi(&ctx, &options);
    case Loader::Binary: return ansilove.binary(&ctx, &options);
    case Loader::XBin: return ansilove.xbin(&ctx, &options);
    case Loader::Artworx: return ansilove.artworx(&ctx, &options);
    case Loader::IceDraw: return ansilove.icedraw(&ctx, &options);
    case Loader::Tundra: return ansilove.tundra(&ctx, &options);
  }
  return -1;
}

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
    const int drawn = Draw(ansilove_, loader, ctx_, options_);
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

// The picture of a drawing in a format of cells: the one it was read from, or XBin.
WriteResult CellPicture(const Document& doc, const Rect& area, const ScreenInfo& info) {
  const CellScreen screen = CellScreenOf(doc, area, info);
  CellFormat format = info.readFrom == CellFormat::None ? CellFormat::XBin : info.readFrom;
  WriteResult cells = WriteCellFormat(format, screen);
  if (!cells.Ok()) cells = WriteCellFormat(format = CellFormat::XBin, screen);
  WriteResult picture;
  if (!cells.Ok()) {
    picture.failure = cells.failure;
    return picture;
  }
  AnsiloveRendering rendering;
  rendering.Render(cells.bytes, LoaderOf(format), format == CellFormat::Bin ? screen.cols : 80, info.iceColors,
                   picture.bytes, picture.failure);
  return picture;
}

// libpng's reading of a PNG in memory, from its runtime library (which libansilove has brought
// into the program by the time a picture is read back).
class PngReading {
 public:
  PngReading() : library_(VELMOR_PNG_SONAME) {
    begin_ = library_.Function<decltype(begin_)>("png_image_begin_read_from_memory");
    finish_ = library_.Function<decltype(finish_)>("png_image_finish_read");
    free_ = library_.Function<decltype(free_)>("png_image_free");
  }
  // The PNG's pixels as 0xRRGGBB, and its size; empty when it cannot be read.
  std::vector<std::uint32_t> Pixels(const std::string& png, int& width, int& height) {
    if (!begin_ || !finish_ || !free_) return {};
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!begin_(&image, png.data(), png.size())) return {};
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!finish_(&image, nullptr, rgb.data(), 0, nullptr)) {
      free_(&image);
      return {};
    }
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < pixels.size(); ++i)
      pixels[i] = static_cast<std::uint32_t>(rgb[i * 3]) << 16 | rgb[i * 3 + 1] << 8 | rgb[i * 3 + 2];
    return pixels;
  }

 private:
  SharedLibrary library_;
  decltype(&png_image_begin_read_from_memory) begin_ = nullptr;
  decltype(&png_image_finish_read) finish_ = nullptr;
  decltype(&png_image_free) free_ = nullptr;
};

}  // namespace

std::vector<std::uint8_t> VgaFontBitmap() {
  constexpr int GlyphRows = 16, GlyphsAcross = 16;
  std::string cells;
  for (int c = 0; c < 256; ++c) {
    cells += static_cast<char>(c);
    cells += '\x0F';
  }
  std::string png, failure;
  AnsiloveRendering rendering;
  if (!rendering.Render(cells, Loader::Binary, GlyphsAcross, false, png, failure)) return {};
  int width = 0, height = 0;
  const std::vector<std::uint32_t> pixels = PngReading().Pixels(png, width, height);
  if (width != GlyphsAcross * 8 || height != GlyphRows * GlyphsAcross) return {};
  std::vector<std::uint8_t> bitmap(256 * GlyphRows, 0);
  for (int c = 0; c < 256; ++c)
    for (int y = 0; y < GlyphRows; ++y)
      for (int x = 0; x < 8; ++x) {
        const int px = c % GlyphsAcross * 8 + x, py = c / GlyphsAcross * GlyphRows + y;
        if (pixels[static_cast<std::size_t>(py) * width + px] != 0) bitmap[c * GlyphRows + y] |= static_cast<std::uint8_t>(0x80 >> x);
      }
  return bitmap;
}

WriteResult WritePng(const Document& doc, const Rect& area, SaveAction action, const WriteStyle& style) {
  if (style.info && (style.info->readFrom != CellFormat::None || style.info->font || style.info->palette != DefaultPalette))
    return CellPicture(doc, area, *style.info);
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
