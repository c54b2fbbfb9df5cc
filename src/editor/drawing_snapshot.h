// A drawing's snapshot for its recovery: what it belongs to (the working directory and the file
// name), the cursor, and every cell, with a checksum, as bytes. A snapshot is read back only
// whole: one that is cut short, of another version, not one of ours or damaged is refused.
//
// The bytes: "VELMOR-SNAPSHOT\n", the version (4 bytes), the directory and the file name (each
// its length in 4 bytes, then its bytes), the cursor's column and row, the drawing's rows and its
// width (4 bytes each), the cells (character, attribute, whether exact, the 24-bit foreground and
// background: nine bytes a cell, row by row), the info block (InfoBlock), and an FNV-1a checksum
// of all before it (8 bytes). Numbers are little-endian. Versions 2 and 3, written before exact
// colours, palettes and fonts, have cells of two bytes (character and attribute) and an info block
// of the iCE flag and the record alone; version 2, written before drawings had a width of their
// own, has no width: it is read as 80 columns wide.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "screenfile/screen_info.h"
#include "platform/base/cell.h"
#include "platform/base/geometry.h"

struct DrawingSnapshot {
  std::string directory;  // the working directory it was taken in
  std::string file;       // the drawing's file ("" for none)
  int cursorX = 1, cursorY = 1;
  int rows = 0;
  int cols = DefaultDrawingCols;
  std::vector<Cell> cells;  // rows x cols
  ScreenInfo info;          // its SAUCE record, colour mode, font, palette and format of cells
};

constexpr std::string_view SnapshotMagic = "VELMOR-SNAPSHOT\n";
constexpr std::uint32_t SnapshotVersion = 4;
// The numbers that end the head: the cursor's column and row, the rows and the width.
constexpr std::size_t SnapshotHeadNumbers = 16;

// The snapshot's bytes up to its cells: magic, version, directory, file, cursor, rows and width.
std::string SnapshotHead(std::string_view directory, std::string_view file, int cursorX, int cursorY, int rows,
                         int cols);
// The checksum that ends a snapshot, over the bytes before it; the pieces are summed in order.
// Async-signal-safe (no allocation).
std::uint64_t SnapshotChecksum(std::span<const std::string_view> pieces);
// The bytes of the checksum, as they end the snapshot. Async-signal-safe.
void ChecksumBytes(std::uint64_t sum, char out[8]);

// What the drawing carries besides its cells, as a snapshot holds it after the cells: its length
// (4 bytes), then the iCE flag and whether a record follows (a byte each), the palette (16 colours, red,
// green and blue a byte each; none before exact colours), then the record's
// fields in order, texts as their length (4 bytes) and bytes, numbers in their own sizes, and the
// comment lines as their count (4 bytes) and each as a text; then whether a font follows (a byte)
// and its height (a byte), glyphs (2 bytes) and bitmap, and the format of cells it was read from
// (a byte).
std::string InfoBlock(const ScreenInfo& info);

// A whole snapshot's bytes.
std::string EncodeSnapshot(const DrawingSnapshot& snapshot);
// Reads a snapshot's bytes; false, with why, for bytes that are not a whole snapshot of ours.
bool DecodeSnapshot(std::string_view bytes, DrawingSnapshot& snapshot, std::string& why);
