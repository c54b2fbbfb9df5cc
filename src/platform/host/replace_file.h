// A file's content replaced as a whole: the name holds the old content or the new one, never a
// part of either, whatever fails on the way (a full disk, the limit on file sizes, a signal).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// How a replacement went.
struct ReplaceResult {
  enum class Step : std::uint8_t { None, Start, Write };
  // The step that failed: starting (nothing on the disk was touched), or writing the new content
  // (it was thrown away again); None when the name now holds the new content.
  Step failed = Step::None;
  int error = 0;  // the DOS error code of the failure
  bool Ok() const { return failed == Step::None; }
};

// Puts the bytes in the place of the named file's content. The name is a program name, found as
// the DOS file services find it; a name that does not exist yet is created as spelled.
//
// A regular file (or a new one) gets the bytes through a temporary file in its own directory,
// written, flushed to the disk and renamed over it; the old file's permission bits (and owner,
// where that may be set) are kept, a new file gets those the umask allows. A link is followed to
// the file it names, a dangling one to the file it would name, and the link stays. A character
// device (NUL, CON) is written to directly.
//
// Starting fails, before anything is written, when the name cannot be found, when it is a
// directory or neither a file nor a character device, when the file is read-only, when another
// program holds a lock on it that the sharing mode in force (FileMode) does not share, or when
// the temporary file cannot be made. Writing fails when writing, flushing, closing or renaming
// fails; the temporary file is then removed and the old file is as it was, byte for byte. A
// signal that ends the program meanwhile removes the temporary file too.
ReplaceResult ReplaceFileContent(std::string_view name, std::string_view bytes);

// What a replacement does with a file already at the name.
enum class ExistingFile : std::uint8_t {
  Replace,  // replaces it, by the rules above
  Keep,     // keeps it and fails with FileExists (80): a name taken by anything, a link pointing
            // nowhere too, even one taken only while the bytes were written
};

// The same for a host path (a name as the shell gives it, used as spelled, not looked up as a DOS
// name): a character device is written to directly; with Keep the new file is only ever put at a
// name that is free, by a rename that does not replace.
ReplaceResult ReplaceHostFileContent(const std::string& hostPath, std::string_view bytes, ExistingFile existing);
