// ansilove, the field's usual renderer, as a peer: a file's PNG drawn by it and read back into
// cells. Each 8x16 cell of its picture is compared with the cell of a Velmor document drawn in
// the same font: the glyphs are ansilove's own, taken from its picture of a file that holds every
// character it draws, and every pixel is taken to the nearest of the sixteen VGA colours (a cell
// in exact colours compares as its colours' nearest, taken the same way).
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/document.h"

// A picture as VGA colour numbers, one per pixel.
struct PeerPicture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> colors;
  std::uint8_t At(int x, int y) const { return colors[static_cast<std::size_t>(y) * width + x]; }
};

// A picture's exact pixels, 0xRRGGBB each.
struct RgbPicture {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};
// A PNG's pixels, from its bytes or from a file; nothing when it is no PNG libpng can read.
std::optional<RgbPicture> DecodePng(const std::string& bytes);
std::optional<RgbPicture> DecodePngFile(const std::string& path);
// Runs ansilove on a file as the exports ask it (so many columns, the VGA 8x16 font, 8 pixels a
// column; iCE colours when asked), reading it as ANSI or as the binary form (a character and an
// attribute a cell): its PNG's exact pixels, nothing when it fails.
std::optional<RgbPicture> AnsiloveRgb(const std::string& file, bool iceColors, const std::string& workDir,
                                      bool binary = false, int columns = 80);

// Runs ansilove on a file as its SAUCE record says (`-S`: the record's width, iCE flag and font),
// reading it as ANSI: its PNG's exact pixels, nothing when it fails.
std::optional<RgbPicture> AnsiloveRgbAsRecorded(const std::string& file, const std::string& workDir);

// Runs ansilove on a file read as the type it is told ("xb", "bin", "adf", "idf", "tnd"; for a BIN
// columns wide), the VGA 8x16 font, 8 pixels a column: its PNG's exact pixels, nothing when it fails.
std::optional<RgbPicture> AnsiloveRgbAs(const std::string& file, const std::string& type, int columns, bool iceColors,
                                        const std::string& workDir);

// Runs ansilove on a file (so many columns wide, with iCE colours when asked) and reads its PNG;
// nothing when it fails.
std::optional<PeerPicture> AnsilovePicture(const std::string& file, bool iceColors, const std::string& workDir,
                                           int columns = 80);

// The glyphs of ansilove's font: for each character, 16 rows of 8 bits (bit 7 the left pixel);
// nothing for the bytes ansilove never draws (TAB, LF, CR, ^Z, ESC).
struct PeerFont {
  std::array<std::optional<std::array<std::uint8_t, 16>>, 256> glyphs;
};
std::optional<PeerFont> AnsiloveFont(const std::string& workDir);

// The first cell where the document, drawn in the font, differs from the picture (as wide as the
// document), as "x,y: ..."; empty when every cell is the same. Rows that only one of them has must
// be blank black in it.
std::string FirstDifference(const Document& doc, bool iceColors, const PeerFont& font, const PeerPicture& picture);

// The first cell where the document, drawn in the font in its exact colours (a palette cell in the
// VGA colours), differs from the picture's exact pixels, as "x,y: ..."; empty when none does. An
// exact colour below 0x000010 is the VGA colour of that number, as ansilove takes it. Rows that
// only one of them has must be blank black in it.
std::string FirstExactDifference(const Document& doc, bool iceColors, const PeerFont& font, const RgbPicture& picture);
