// A screen file's bytes onto the disk: the file created (or emptied), written and closed, and
// the bells by which the editor reports a failure.
#pragma once
#include <cstdint>
#include <string_view>

// How writing a file went.
struct FileWriteResult {
  enum class Step : std::uint8_t { None, Create, Write };
  Step failed = Step::None;  // the step that failed: creating the file, or writing or closing it
  int error = 0;             // its DOS error code
  bool Ok() const { return failed == Step::None; }
};

// Creates the named file (an existing one is emptied), writes the bytes and closes it. Writing
// stops at the first failure; the file then holds the bytes before it.
FileWriteResult WriteFileBytes(std::string_view name, std::string_view bytes);

// Rings the bell for a failure: three times when the file could not be created (the editor has
// always rung twice for the create and once more for closing the file that never opened), once
// when writing or closing failed.
void RingForFailure(const FileWriteResult& result);

// Writes the file as the save commands do: the bytes, and the bells for a failure.
FileWriteResult SaveFileBytes(std::string_view name, std::string_view bytes);
