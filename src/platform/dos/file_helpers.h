// Small file operations shared by start-up, save, load and the codes file reader: wildcard,
// existence and device tests, an open and a block read that retry while another program holds
// the file locked, and a buffered line reader.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/dos/dos_files.h"

// How often an open or read that meets a locked file is tried.
constexpr int RetryCount = 150;
// The DOS error code of the last Assign, OpenWithRetry or ReadBlockWithRetry (0 = success).
extern int LastIoError;

// True when the name holds "?" or "*".
bool IsWildcard(std::string_view name);
// True when a file (not a directory) of that name or pattern exists.
bool FileExists(std::string_view name);
// True when a file of that name or pattern exists, or the name is a symbolic link, even one that
// points nowhere: writing to such a name replaces what it stands for, so it is asked about first.
bool FileOrLinkExists(std::string_view name);
// True when the name opens as a character device (NUL, CON, /dev/tty ...).
bool IsDevice(std::string_view name);
// True when the name is that of a directory.
bool NamesADirectory(std::string_view name);
// The name of an existing file as it is spelled on the disk, where it was found without regard
// to case; the name itself when it names no file the program can spell.
std::string SpelledAsFound(std::string_view name);

// Binds the file to the name.
bool Assign(DosFile& file, std::string_view name);
// Runs the attempt again at once while it fails with access denied (5), up to RetryCount
// attempts in all; the last attempt's code.
int RetryWhileLocked(const std::function<int()>& attempt);
// Opens the assigned file for reading, sharing it with everyone (FileMode 64, left in force).
bool OpenWithRetry(DosFile& file, std::size_t recordSize);
// Reads up to count records into the buffer; got is how many came.
bool ReadBlockWithRetry(DosFile& file, void* buffer, std::size_t count, std::size_t& got);

constexpr std::size_t LineReaderBufferSize = 2048;

// A buffered reader of text lines over a file opened for reading.
struct LineReader {
  std::uint8_t* buffer = nullptr;  // LineReaderBufferSize bytes from the arena
  std::size_t position = 1;        // 1-based index of the next byte in the buffer
  std::size_t count = 0;           // valid bytes in the buffer, 0 at the end of the file
  std::int64_t filePosition = 0;   // where in the file the buffer's content begins
  DosFile file;
  bool lineFlag = false;
  bool afterCr = false;            // the last byte taken was a CR
  std::size_t bufferSize = LineReaderBufferSize;
};

// Closes the reader's file (ignoring errors) and gives the buffer and the record back.
void DisposeLineReader(LineReader* reader);
struct LineReaderDisposer {
  void operator()(LineReader* reader) const { DisposeLineReader(reader); }
};
using LineReaderPtr = std::unique_ptr<LineReader, LineReaderDisposer>;

// A new reader with its buffer, both from the arena; empty when there is no room.
LineReaderPtr NewLineReader();
// Opens the file and fills the buffer; false when the file cannot be opened. Only an ordinary
// file is read: a device, a pipe or a socket (the terminal through a link, a pipe nobody writes
// to) is refused before any read, as reading it could wait for good.
bool OpenLineReader(LineReader& reader, std::string_view name);
// The next line: up to CR, or up to an LF that does not follow a CR (a file written on Linux),
// at most 255 characters; the LF of CR LF and ^Z are skipped.
std::string ReadLine(LineReader& reader);
// After the open: whether the file has a byte; after ReadLine: whether it found a line.
bool HasLine(const LineReader& reader);
// Closes the file; false when closing failed.
bool CloseLineReader(LineReader& reader);
