/*
 * Checks a drawn document against the picture another renderer, ansilove, makes of a file. A shell
 * command has ansilove write a PNG, libpng decodes it to 24-bit pixels, and AnsilovePicture
 * further reduces these to VGA colour numbers. AnsiloveFont has to run first, because both
 * comparisons draw each cell from the glyphs it cuts out of such a picture. The runners share the
 * name peer.png in the work folder, so two runs at once need different folders; each picture is
 * held in memory before its runner returns, so a later run can overwrite the file.
 */
#include "screenfile/ansilove_peer.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "platform/base/cell.h"
#include "platform/base/colour.h"

namespace {

constexpr int GlyphWidth = 8, GlyphHeight = 16;

// Reads a PNG that libpng's simplified reader has begun on.
std::optional<RgbPicture> FinishRead(png_image& image) {
  // The format is set before the buffer is sized, because PNG_IMAGE_SIZE works from it: three
  // bytes a pixel here, whatever the file itself stores.
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means rows packed without padding, which the 3 * i indexing below relies on.
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  RgbPicture p;
  p.width = static_cast<int>(image.width);
  p.height = static_cast<int>(image.height);
  // Widening the width first makes the product a size_t rather than an int.
  p.pixels.resize(static_cast<std::size_t>(p.width) * p.height);
  for (std::size_t i = 0; i < p.pixels.size(); ++i)
    p.pixels[i] = static_cast<std::uint32_t>(rgb[3 * i]) << 16 | rgb[3 * i + 1] << 8 | rgb[3 * i + 2];
  return p;
}

std::optional<PeerPicture> ReadPng(const std::string& path) {
  const std::optional<RgbPicture> rgb = DecodePngFile(path);
  if (!rgb) return std::nullopt;
  PeerPicture p;
  p.width = rgb->width;
  p.height = rgb->height;
  p.colors.resize(rgb->pixels.size());
  for (std::size_t i = 0; i < p.colors.size(); ++i) {
    const std::uint32_t c = rgb->pixels[i];
    // The shift binds tighter than the mask, so 0xAA5500 splits into AA, 55 and 00.
    p.colors[i] = static_cast<std::uint8_t>(NearestVgaColor(c >> 16, c >> 8 & 0xFF, c & 0xFF));
  }
  return p;
}

// The bytes ansilove takes as controls, never as glyphs.
bool AnsiloveControl(int b) { return b == 9 || b == 10 || b == 13 || b == 26 || b == 27; }

// The colour number a picture's pixel of an exact colour is taken to; ansilove takes a 24-bit
// colour below 16 as that palette colour.
std::uint8_t PeerColorOf(Rgb c) {
  const std::uint32_t v = c.Value();
  // An exact 0x00000C becomes colour 12 here; by distance it would be matched as a near-black
  // instead.
  return static_cast<std::uint8_t>(v < 16 ? v : static_cast<std::uint32_t>(NearestVgaColor(c.r, c.g, c.b)));
}

// The colour numbers a cell shows: its foreground on its background; bit 7 a bright background
// in iCE colours, else blinking (a still picture shows the characters). An exact cell's colours
// as the picture's pixels of them are taken.
std::pair<std::uint8_t, std::uint8_t> CellColors(const Cell& c, bool ice) {
  // Exact cells leave here, so neither their attribute nor the iCE flag plays a part.
  if (c.exact) return {PeerColorOf(c.fg), PeerColorOf(c.bg)};
  const std::uint8_t attr = c.attr;
  const std::uint8_t fg = attr & 0x0F;
  // Attribute 0x9F has background 1 from bits 4 to 6; in iCE colours bit 7 adds 8 and makes it 9.
  // The foreground is 15 either way.
  const std::uint8_t bg = static_cast<std::uint8_t>(((attr >> 4) & 7) | (ice && (attr & 0x80) ? 8 : 0));
  return {fg, bg};
}

// Cell positions count from 0 here, while the document's count from 1, and the cell must lie
// inside the picture. Black means colour number 0, so a pixel whose nearest VGA colour is black
// passes too.
bool BlankBlack(const PeerPicture& p, int cellX, int cellY) {
  for (int y = 0; y < GlyphHeight; ++y)
    for (int x = 0; x < GlyphWidth; ++x)
      if (p.At(cellX * GlyphWidth + x, cellY * GlyphHeight + y) != 0) return false;
  return true;
}

}  // namespace

std::optional<RgbPicture> DecodePng(const std::string& bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  // Beginning the read fills in the width and height that FinishRead sizes its buffer by. The
  // bytes must outlive both steps, as libpng reads from them in place.
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return std::nullopt;
  return FinishRead(image);
}

std::optional<RgbPicture> DecodePngFile(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
  return FinishRead(image);
}

std::optional<RgbPicture> AnsiloveRgb(const std::string& file, bool iceColors, const std::string& workDir, bool binary,
                                      int columns) {
  const std::string png = workDir + "/peer.png";
  // Removing the last run's picture first keeps it from being taken for this run's, should
  // ansilove report success without writing one.
  std::remove(png.c_str());
  const std::string command = "ansilove -q -c " + std::to_string(columns) + " -f 80x25 -b 8 " + std::string(binary ? "-t bin " : "") +
                              std::string(iceColors ? "-i " : "") + "-o '" + png +
                              "' '" + file + "' >/dev/null 2>&1";
  // The command's output is thrown away, so the exit status is the one sign of failure; a shell
  // that finds no ansilove also gives a nonzero one.
  if (std::system(command.c_str()) != 0) return std::nullopt;
  return DecodePngFile(png);
}

std::optional<RgbPicture> AnsiloveRgbAsRecorded(const std::string& file, const std::string& workDir) {
  const std::string png = workDir + "/peer.png";
  std::remove(png.c_str());
  // No width, font or iCE option is given beside -S, so those are left to the record.
  const std::string command = "ansilove -q -S -o '" + png + "' '" + file + "' >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return std::nullopt;
  return DecodePngFile(png);
}

std::optional<RgbPicture> AnsiloveRgbAs(const std::string& file, const std::string& type, int columns, bool iceColors,
                                        const std::string& workDir) {
  const std::string png = workDir + "/peer.png";
  std::remove(png.c_str());
  const std::string command = "ansilove -q -f 80x25 -b 8 -t " + type + " -c " + std::to_string(columns) + " " +
                              std::string(iceColors ? "-i " : "") + "-o '" + png + "' '" + file + "' >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return std::nullopt;
  return DecodePngFile(png);
}

std::optional<PeerPicture> AnsilovePicture(const std::string& file, bool iceColors, const std::string& workDir,
                                           int columns) {
  const std::string png = workDir + "/peer.png";
  std::remove(png.c_str());
  // Unlike AnsiloveRgb, this names neither font nor pixels a column, leaving both at ansilove's
  // defaults.
  const std::string command = "ansilove -q -c " + std::to_string(columns) + " " + std::string(iceColors ? "-i " : "") +
                              "-o '" + png + "' '" + file + "' >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return std::nullopt;
  return ReadPng(png);
}

std::optional<PeerFont> AnsiloveFont(const std::string& workDir) {
  // Every character ansilove draws, 16 to a row, light grey on black.
  std::string bytes;
  for (int b = 0; b < 256; ++b) {
    // A space holds the place of each control byte. Leaving it out would shift the later glyphs of
    // its row off the grid that the loop below reads by.
    bytes += AnsiloveControl(b) ? ' ' : static_cast<char>(b);
    if (b % 16 == 15) bytes += '\n';
  }
  const std::string file = workDir + "/font.ans";
  // The temporary stream closes at the end of this statement, so the file is complete before
  // ansilove opens it.
  std::ofstream(file, std::ios::binary) << bytes;
  const std::optional<PeerPicture> p = AnsilovePicture(file, false, workDir);
  // The picture is 80 columns wide by default, but just its top left 128 by 256 pixels are used;
  // the check keeps the lookups below inside it.
  if (!p || p->width < 16 * GlyphWidth || p->height < 16 * GlyphHeight) return std::nullopt;
  PeerFont font;
  for (int b = 0; b < 256; ++b) {
    if (AnsiloveControl(b)) continue;
    std::array<std::uint8_t, 16> rows{};
    // Character 65 sits in column 1 of row 4, so its pixels start at 8,64. Any colour but black
    // counts as ink, and the leftmost pixel becomes 0x80, the rightmost 0x01.
    for (int y = 0; y < GlyphHeight; ++y)
      for (int x = 0; x < GlyphWidth; ++x)
        if (p->At((b % 16) * GlyphWidth + x, (b / 16) * GlyphHeight + y) != 0) rows[y] |= static_cast<std::uint8_t>(0x80 >> x);
    font.glyphs[b] = rows;
  }
  return font;
}

std::string FirstDifference(const Document& doc, bool iceColors, const PeerFont& font, const PeerPicture& picture) {
  const int pictureRows = picture.height / GlyphHeight, pictureCols = picture.width / GlyphWidth;
  // Equal widths keep the pixel lookups below within each row of the picture.
  if (pictureCols != doc.Cols()) return "the picture is " + std::to_string(pictureCols) + " columns wide";
  const int rows = std::max(doc.Rows(), pictureRows);
  for (int y = 1; y <= rows; ++y)
    for (int x = 1; x <= doc.Cols(); ++x) {
      const std::string where = std::to_string(x) + "," + std::to_string(y) + ": ";
      const Cell c = doc.At(x, y);
      if (y > pictureRows) {
        const auto [fg, bg] = CellColors(c, iceColors);
        // Without a picture row to compare, the cell must show nothing: a black background, and
        // either a character taken as empty or black ink. A space in 0x07 passes; in 0x17 its blue
        // background is reported.
        const bool blank = bg == 0 && (c.ch == ' ' || c.ch == 0 || c.ch == 255 || fg == 0);
        if (!blank) return where + "only Velmor's document has this row, and the cell is not blank";
        continue;
      }
      if (y > doc.Rows()) {
        if (!BlankBlack(picture, x - 1, y - 1)) return where + "only ansilove's picture has this row, and the cell is not blank";
        continue;
      }
      const auto& glyph = font.glyphs[c.ch];
      // This also catches a control byte kept as a character, such as 27, since AnsiloveFont left
      // its glyph unset.
      if (!glyph) return where + "Velmor holds character " + std::to_string(c.ch) + ", which ansilove never draws";
      const auto [fg, bg] = CellColors(c, iceColors);
      for (int py = 0; py < GlyphHeight; ++py)
        for (int px = 0; px < GlyphWidth; ++px) {
          const std::uint8_t want = ((*glyph)[py] & (0x80 >> px)) ? fg : bg;
          const std::uint8_t got = picture.At((x - 1) * GlyphWidth + px, (y - 1) * GlyphHeight + py);
          if (want != got)
            return where + "Velmor's character " + std::to_string(c.ch) + " in attribute " + std::to_string(c.attr) +
                   " shows colour " + std::to_string(want) + " at pixel " + std::to_string(px) + "," + std::to_string(py) +
                   ", ansilove's colour " + std::to_string(got);
        }
    }
  return {};
}

std::string FirstExactDifference(const Document& doc, bool iceColors, const PeerFont& font, const RgbPicture& picture) {
  const int pictureRows = picture.height / GlyphHeight;
  // Stricter than the column count in FirstDifference: 641 pixels still divide to 80 columns
  // there, but are refused here.
  if (picture.width != doc.Cols() * GlyphWidth) return "the picture is " + std::to_string(picture.width) + " pixels wide";
  // The palette lookup is for exact cells alone; a palette cell's colour is already a full RGB
  // value.
  const auto shown = [](std::uint32_t rgb, bool exact) { return exact && rgb < 16 ? VgaPalette[rgb] : rgb; };
  for (int y = 1; y <= std::max(doc.Rows(), pictureRows); ++y)
    for (int x = 1; x <= doc.Cols(); ++x) {
      const std::string where = std::to_string(x) + "," + std::to_string(y) + ": ";
      // Below the document's end a black space on black stands in, so each pixel the picture has
      // there must be exactly 0x000000.
      const Cell c = y <= doc.Rows() ? doc.At(x, y) : Cell{' ', 0};
      const std::uint32_t fg = shown(ForegroundOf(c, DefaultPalette), c.exact);
      const std::uint32_t bg = shown(BackgroundOf(c, DefaultPalette, iceColors), c.exact);
      const auto& glyph = font.glyphs[c.ch];
      if (!glyph) return where + "Velmor holds character " + std::to_string(c.ch) + ", which ansilove never draws";
      for (int py = 0; py < GlyphHeight; ++py)
        for (int px = 0; px < GlyphWidth; ++px) {
          const std::uint32_t want = ((*glyph)[py] & (0x80 >> px)) ? fg : bg;
          // Rows the picture lacks count as black, so a document cell there passes when all its
          // drawn pixels are black.
          const std::uint32_t got = y > pictureRows ? 0 : picture.At((x - 1) * GlyphWidth + px, (y - 1) * GlyphHeight + py);
          if (want != got) {
            // The longest text for 24-bit colours is 60 characters, and snprintf cuts anything
            // beyond the buffer.
            char text[96];
            std::snprintf(text, sizeof text, "character %d shows %06X at pixel %d,%d, the picture %06X", c.ch,
                          static_cast<unsigned>(want), px, py, static_cast<unsigned>(got));
            return where + text;
          }
        }
    }
  return {};
}
