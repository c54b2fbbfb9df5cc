// What a drawing carries besides its cells: the SAUCE record it came with or was given,
// whether attribute bit 7 shows a bright background (iCE colours) instead of blinking, and the
// palette its attributes name. It lives
// with the drawing, so that whatever keeps the drawing (a save, the undo history, a recovery
// file) keeps it too.
#pragma once
#include <cstddef>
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

struct ScreenInfo {
  std::optional<SauceRecord> sauce;  // none: the drawing is saved without a record
  bool iceColors = false;            // bit 7 of an attribute is a bright background
  Palette palette = DefaultPalette;  // the 16 colours the attributes of its palette cells name

  friend bool operator==(const ScreenInfo&, const ScreenInfo&) = default;
};
