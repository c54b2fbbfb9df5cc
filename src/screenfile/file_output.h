// A screen file's bytes onto the disk, and the bells by which the editor reports a failure. Every
// command that writes a screen file writes it here: the file is replaced whole or not at all.
#pragma once
#include <cstdint>
#include <string_view>

// How writing a file went.
struct FileWriteResult {
  enum class Step : std::uint8_t { None, Create, Write };
  // The step that failed: creating the file (nothing on the disk changed), or writing it (the
  // old file, if any, is still as it was).
  Step failed = Step::None;
  int error = 0;             // its DOS error code
  bool Ok() const { return failed == Step::None; }
};

// Gives the named file the bytes as its whole content: through a temporary file in the file's own
// directory, flushed to the disk and renamed over it, keeping its permissions (ReplaceFileContent
// in platform/host/replace_file.h says every rule). A failure leaves the old file byte for byte as
// it was and no new file behind; a file that another program holds locked is not replaced.
FileWriteResult WriteFileBytes(std::string_view name, std::string_view bytes);

// Rings the bell for a failure: three times when the file could not be created (the editor has
// always rung twice for the create and once more for closing the file that never opened), once
// when writing it failed.
void RingForFailure(const FileWriteResult& result);

// Writes the file as the save commands do: the bytes, and the bells for a failure.
FileWriteResult SaveFileBytes(std::string_view name, std::string_view bytes);
