// SAUCE records as the SAUCE standard lays them out: found at the end of a file's bytes
// (after the screen data, the end-of-file byte ^Z and the optional comment block), and written
// back after a saved screen.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "screenfile/screen_info.h"

constexpr std::size_t SauceRecordBytes = 128;
constexpr std::size_t SauceCommentHeaderBytes = 5;  // "COMNT"
constexpr std::uint8_t EndOfFileByte = 26;          // ^Z

// A file's bytes split into its screen data and its record.
struct SauceSplit {
  std::size_t dataLength = 0;          // the screen data: the bytes before it all
  std::optional<SauceRecord> record;   // a valid record (ID "SAUCE", version "00"), if any
};

// Where a file's screen data ends: before a ^Z that a valid record (with or without its comment
// block) follows, before the comment block or the record when no ^Z stands there, or before a
// ^Z that is the very last byte; and in any case before the first ^Z that "SAUCE" or "COMNT"
// follows, even when the record after it is cut short or of another version; otherwise at the
// end. A comment block that is not where the record's count puts it (or does not start with
// "COMNT") is left out and the record kept.
SauceSplit SplitSauce(std::span<const std::uint8_t> bytes);

// What follows a saved screen's data for its record: ^Z, the comment block when there are
// comments (at most 255 lines, each cut or padded to 64 bytes) and the 128 bytes of the record,
// its text fields cut to their lengths and padded with spaces (the font name with NULs).
std::string SauceBytes(const SauceRecord& record);
