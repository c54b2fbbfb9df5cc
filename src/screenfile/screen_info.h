// What a drawing carries besides its cells: the SAUCE record it came with or was given,
// whether attribute bit 7 shows a bright background (iCE colours) instead of blinking, and the
// palette its attributes name. It lives
// with the drawing, so that whatever keeps the drawing (a save, the undo history, a recovery
// file) keeps it too.
#pragma once
#include <cstddef>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/colour.h"

// A SAUCE record as the SAUCE standard lays it out, its text fields without their padding.
struct SauceRecord {
  static constexpr std::size_t TitleLength = 35, AuthorLength = 20, GroupLength = 20, DateLength = 8,
                               FontNameLength = 22, CommentLength = 64, MaxComments = 255;
  // TFlags bit 0: the non-blink mode, iCE colours.
  static constexpr std::uint8_t IceFlag = 0x01;

  std::string title, author, group;
  std::string date;  // CCYYMMDD
  std::uint32_t fileSize = 0;
  std::uint8_t dataType = 1;  // 1: character
  std::uint8_t fileType = 1;  // for the character type: 0 ASCII, 1 ANSi, 5 Avatar
  std::uint16_t tInfo1 = 0, tInfo2 = 0, tInfo3 = 0, tInfo4 = 0;
  std::uint8_t flags = 0;
  std::string fontName;               // TInfoS
  std::vector<std::string> comments;  // the lines of the comment block

  friend bool operator==(const SauceRecord&, const SauceRecord&) = default;
};

// A font of the drawing's own, as XBin and ArtWorx files carry one: 256 or 512 glyphs of 1 to 32
// rows of 8 pixels, a byte a row (bit 7 the left pixel), glyph after glyph.
struct ScreenFont {
  static constexpr int MinHeight = 1, MaxHeight = 32;
  int height = 16;
  int glyphs = 256;  // 256, or 512: the second half chosen by the foreground's bright bit
  std::vector<std::uint8_t> bitmap;  // glyphs * height bytes

  friend bool operator==(const ScreenFont&, const ScreenFont&) = default;
};

// The formats of character-and-attribute pairs a drawing can come from; the picture of a drawing
// read from one is drawn from that format's bytes, as the field's renderer draws the file.
enum class CellFormat : std::uint8_t { None, Bin, XBin, Adf, Idf, Tundra };

struct ScreenInfo {
  std::optional<SauceRecord> sauce;  // none: the drawing is saved without a record
  bool iceColors = false;            // bit 7 of an attribute is a bright background
  std::optional<ScreenFont> font;    // none: the VGA font
  Palette palette = DefaultPalette;  // the 16 colours the attributes of its palette cells name
  CellFormat readFrom = CellFormat::None;  // the format of cells the drawing was read from

  friend bool operator==(const ScreenInfo&, const ScreenInfo&) = default;
};
