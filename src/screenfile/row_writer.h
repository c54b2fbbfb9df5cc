// The skeleton every screen-file writer runs on: create the file, read each row of the
// rectangle back from the editing window without its trailing blanks, hand it to the format,
// close the file; the bell for failures.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dos/dos_files.h"

constexpr std::uint16_t ActionHome = 2;
constexpr std::uint16_t ActionClearScreen = 3;

// The file being written.
class ScreenFileOutput {
 public:
  // Creates (or empties) the file; two bells when that fails, and then nothing reaches a disk.
  explicit ScreenFileOutput(std::string_view name);
  void Write(std::string_view bytes);
  // The text and CR LF.
  void WriteLine(std::string_view text);
  // Ends a row: the error state is cleared (the next row is tried), a failure remembered.
  void EndRow();
  // Closes the file; one bell when closing failed or any write failed.
  void Finish();

 private:
  DosFile file_;
  bool writeFailed_ = false;
};

// What one format writes: its start sequence, each row (chars trimmed of trailing blanks,
// attrs of the same cells) and its end.
class RowFormat {
 public:
  virtual ~RowFormat() = default;
  // False when the format needs no attributes.
  virtual bool ReadsAttrs() const { return true; }
  virtual void Start(ScreenFileOutput& out, std::uint16_t action) = 0;
  virtual void Row(ScreenFileOutput& out, std::string_view chars, std::string_view attrs) = 0;
  virtual void End(ScreenFileOutput& /*out*/) {}
};

// Runs the format over the rectangle of the editing window into the named file.
void WriteRows(std::string_view name, std::uint8_t x1, std::uint8_t y1, std::uint8_t x2, std::uint8_t y2,
               std::uint16_t action, RowFormat& format);

// The longest a pending line may grow before the ANSI and Avatar writers write it out.
constexpr std::size_t PendingLineLimit = 230;
// Writes the pending text to the file and empties it once it is longer than the limit.
void WriteIfLonger(ScreenFileOutput& out, std::string& pending, std::size_t limit);

// True when a cell needs a colour change before it: its attribute differs from the assumed one,
// and it is not a blank on the same background.
bool NeedsColorChange(std::uint8_t assumed, char ch, std::uint8_t attr);
// Appends the SGR change a cell needs (if any) and takes its attribute as the assumed one.
void AppendAnsiColor(std::string& pending, std::uint8_t& assumed, char ch, std::uint8_t attr);
