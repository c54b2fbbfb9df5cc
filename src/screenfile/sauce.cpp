/*
 * Splits a file's bytes into screen data and the SAUCE record at its end, and builds the bytes of
 * such a record for writing. SplitSauce looks from both sides: SplitByRecord reads a valid record
 * from the last 128 bytes, with any comment block before it, and MarkedRecordStart searches from
 * the front for a marked one; the smaller data length wins. SauceBytes is the reverse, and relies
 * on the same field order, low-byte-first numbers and leading ^Z that the reading side expects.
 */
#include "screenfile/sauce.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

// The fields of the record, by their offsets in its 128 bytes.
namespace Field {
// Each text field runs up to the next offset: the title has 42 - 7 = 35 bytes, and the font name
// the 22 from 106 to the end at 128.
constexpr std::size_t Id = 0, Version = 5, Title = 7, Author = 42, Group = 62, Date = 82, FileSize = 90,
                      DataType = 94, FileType = 95, TInfo1 = 96, TInfo2 = 98, TInfo3 = 100, TInfo4 = 102,
                      Comments = 104, Flags = 105, FontName = 106;
}
constexpr std::string_view RecordId = "SAUCE", RecordVersion = "00", CommentId = "COMNT";

// Text that would run past the end of the bytes counts as absent, so callers may ask near the end
// without a check of their own.
bool HasText(std::span<const std::uint8_t> bytes, std::size_t at, std::string_view text) {
  return at + text.size() <= bytes.size() && std::equal(text.begin(), text.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                                        [](char c, std::uint8_t b) { return static_cast<std::uint8_t>(c) == b; });
}

// A text field: up to the first NUL (some tools end their texts with one), without its padding.
std::string TextField(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t length) {
  // The range is not checked here: the caller must know that at + length lies within the bytes.
  std::string text(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + length));
  text = text.substr(0, text.find('\0'));
  // For a field of spaces only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
  // text is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// Low byte first: the bytes 0x34 0x12 give 0x1234.
std::uint16_t Word(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

std::uint32_t Long(std::span<const std::uint8_t> bytes, std::size_t at) {
  // The high word is made unsigned 32-bit before the shift; as a plain int, a word of 0x8000 or
  // more would not fit once shifted.
  return static_cast<std::uint32_t>(Word(bytes, at) | static_cast<std::uint32_t>(Word(bytes, at + 2)) << 16);
}

// Needs the whole 128-byte record. The comment count is left to SplitByRecord, which also has the
// bytes before the record.
SauceRecord ReadRecord(std::span<const std::uint8_t> r) {
  SauceRecord record;
  record.title = TextField(r, Field::Title, SauceRecord::TitleLength);
  record.author = TextField(r, Field::Author, SauceRecord::AuthorLength);
  record.group = TextField(r, Field::Group, SauceRecord::GroupLength);
  record.date = TextField(r, Field::Date, SauceRecord::DateLength);
  record.fileSize = Long(r, Field::FileSize);
  record.dataType = r[Field::DataType];
  record.fileType = r[Field::FileType];
  record.tInfo1 = Word(r, Field::TInfo1);
  record.tInfo2 = Word(r, Field::TInfo2);
  record.tInfo3 = Word(r, Field::TInfo3);
  record.tInfo4 = Word(r, Field::TInfo4);
  record.flags = r[Field::Flags];
  record.fontName = TextField(r, Field::FontName, SauceRecord::FontNameLength);
  return record;
}

// A text cut or padded to exactly length bytes: with spaces for the text fields, with NULs for
// the font name, which is a C string.
std::string Padded(std::string_view text, std::size_t length, char pad = ' ') {
  std::string s(text.substr(0, length));
  s.resize(length, pad);
  return s;
}

void AppendWord(std::string& out, std::uint16_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8);
}

}  // namespace

namespace {

// Where the first ^Z that "SAUCE" or "COMNT" follows stands: what comes after it is a record
// (whole, cut short or of another version), never screen data. The size when none does.
std::size_t MarkedRecordStart(std::span<const std::uint8_t> bytes) {
  const std::uint8_t* const start = bytes.data();
  const std::uint8_t* const end = start + bytes.size();
  for (const std::uint8_t* p = start; p != end; ++p) {
    // The loop condition keeps the length above zero. A ^Z followed by anything else is passed
    // over: in "AB^ZCD^ZSAUCE" the result is 5, not 2.
    p = static_cast<const std::uint8_t*>(std::memchr(p, EndOfFileByte, static_cast<std::size_t>(end - p)));
    if (!p) break;
    const std::size_t i = static_cast<std::size_t>(p - start);
    if (HasText(bytes, i + 1, RecordId) || HasText(bytes, i + 1, CommentId)) return i;
  }
  return bytes.size();
}

// The split of a file's bytes by its valid record alone.
SauceSplit SplitByRecord(std::span<const std::uint8_t> bytes) {

  SauceSplit split{bytes.size(), std::nullopt};
  const bool endsInEof = !bytes.empty() && bytes.back() == EndOfFileByte;
  // This must come before the subtraction for recordAt, which would wrap round for a short file.
  // Without a record, just one closing ^Z is taken off the data.
  if (bytes.size() < SauceRecordBytes) {
    if (endsInEof) split.dataLength = bytes.size() - 1;
    return split;
  }
  const std::size_t recordAt = bytes.size() - SauceRecordBytes;
  // Both the id and the version must match; a record of another version is not read, though
  // MarkedRecordStart can still cut it off the data.
  if (!HasText(bytes, recordAt + Field::Id, RecordId) || !HasText(bytes, recordAt + Field::Version, RecordVersion)) {
    if (endsInEof) split.dataLength = bytes.size() - 1;
    return split;
  }
  SauceRecord record = ReadRecord(bytes.subspan(recordAt, SauceRecordBytes));
  std::size_t blockAt = recordAt;
  const std::size_t lines = bytes[recordAt + Field::Comments];
  const std::size_t commentBytes = SauceCommentHeaderBytes + lines * SauceRecord::CommentLength;
  // The size test keeps recordAt - commentBytes from wrapping when the count claims more than the
  // file holds. If any test fails, the record still stands, without comments, and blockAt stays at
  // the record.
  if (lines > 0 && commentBytes <= recordAt && HasText(bytes, recordAt - commentBytes, CommentId)) {
    blockAt = recordAt - commentBytes;
    for (std::size_t i = 0; i < lines; ++i)
      record.comments.push_back(TextField(bytes, blockAt + SauceCommentHeaderBytes + i * SauceRecord::CommentLength,
                                          SauceRecord::CommentLength));
  }
  // With 1000 bytes and no comments the record starts at 872; a ^Z at 871 makes the data 871 bytes
  // long, otherwise it is 872. The test for 0 covers a file that is nothing but a record.
  split.dataLength = blockAt > 0 && bytes[blockAt - 1] == EndOfFileByte ? blockAt - 1 : blockAt;
  split.record = std::move(record);
  return split;
}

}  // namespace

SauceSplit SplitSauce(std::span<const std::uint8_t> bytes) {
  SauceSplit split = SplitByRecord(bytes);
  // An earlier marked record shortens the data even when a valid one ends the file; the record
  // returned is still the one at the end.
  split.dataLength = std::min(split.dataLength, MarkedRecordStart(bytes));
  return split;
}

std::string SauceBytes(const SauceRecord& record) {
  std::string out(1, static_cast<char>(EndOfFileByte));
  // Comments beyond the maximum are dropped, and the same lines value is written as the count
  // below, so that a reader finds the block by its size.
  const std::size_t lines = std::min(record.comments.size(), SauceRecord::MaxComments);
  if (lines > 0) {
    out += CommentId;
    for (std::size_t i = 0; i < lines; ++i) out += Padded(record.comments[i], SauceRecord::CommentLength);
  }
  // From here the fields are laid down by order alone, without the Field offsets, so each must
  // keep its exact length or all after it shift.
  out += RecordId;
  out += RecordVersion;
  out += Padded(record.title, SauceRecord::TitleLength);
  out += Padded(record.author, SauceRecord::AuthorLength);
  out += Padded(record.group, SauceRecord::GroupLength);
  out += Padded(record.date, SauceRecord::DateLength);
  // The low word goes first, as Long reads it back.
  AppendWord(out, static_cast<std::uint16_t>(record.fileSize & 0xFFFF));
  AppendWord(out, static_cast<std::uint16_t>(record.fileSize >> 16));
  out += static_cast<char>(record.dataType);
  out += static_cast<char>(record.fileType);
  AppendWord(out, record.tInfo1);
  AppendWord(out, record.tInfo2);
  AppendWord(out, record.tInfo3);
  AppendWord(out, record.tInfo4);
  out += static_cast<char>(lines);
  out += static_cast<char>(record.flags);
  // TextField stops at the first NUL, so this padding vanishes again on reading.
  out += Padded(record.fontName, SauceRecord::FontNameLength, '\0');
  return out;
}
