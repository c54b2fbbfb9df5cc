/*
 * Tests names, retries opens and reads on locked files, and reads text lines through a buffer.
 * OpenLineReader must come before ReadLine: it opens the file and fills the buffer, from which
 * ReadLine then takes bytes through NextByte, refilling as needed. Opens and block reads leave
 * their code in the shared LastIoError, and the opens here also leave FileMode changed.
 */
#include "platform/dos/file_helpers.h"

#include <sys/stat.h>

#include "platform/pc/arena.h"
#include "platform/dos/dos_names.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/dos_search.h"

int LastIoError = 0;

namespace {

// The attributes a file may have to count as existing: read-only, hidden, archive.
constexpr std::uint8_t ExistingFileMask = DosAttr::ReadOnly | DosAttr::Hidden | DosAttr::Archive;
constexpr std::size_t DeviceTestRecordSize = 128;
constexpr std::size_t MaxLineLength = 255;

// Reads the next block of the file into the buffer from its start.
void FillBuffer(LineReader& r) {
  // Taken before the read, which moves the file position on.
  r.filePosition = r.file.FilePos();
  std::size_t got = 0;
  // A failed read counts as zero bytes and so looks like the end of the file; only LastIoError
  // tells them apart.
  r.count = ReadBlockWithRetry(r.file, r.buffer, r.bufferSize, got) ? got : 0;
  r.position = 1;
}

// The next byte of the file, or -1 at its end.
int NextByte(LineReader& r) {
  if (r.position > r.count) FillBuffer(r);
  if (r.count == 0) return -1;
  int b = r.buffer[r.position - 1];
  ++r.position;
  // Refilling as soon as the last byte is taken makes count 0 right at the end of the file: after
  // byte 2048 of a 2048-byte file, position 2049 exceeds count and the next fill finds nothing.
  if (r.position > r.count) FillBuffer(r);
  return b;
}

}  // namespace

bool IsWildcard(std::string_view name) { return HasWildcard(name); }

bool FileExists(std::string_view name) {
  SearchRec rec;
  return FindFirst(name, ExistingFileMask, rec) == 0;
}

bool FileOrLinkExists(std::string_view name) {
  if (FileExists(name)) return true;
  std::string host;
  struct stat st;
  // lstat looks at the link itself, so one that points nowhere still counts; stat would fail on
  // it.
  return ResolveName(name, NameUse::Open, host) == 0 && lstat(host.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool NamesADirectory(std::string_view name) {
  std::string host;
  struct stat st;
  return ResolveName(name, NameUse::Open, host) == 0 && stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string SpelledAsFound(std::string_view name) {
  std::string host, spelled;
  if (ResolveName(name, NameUse::Open, host) == 0 && ProgramSpelling(host, spelled)) return spelled;
  return std::string(name);
}

bool IsDevice(std::string_view name) {
  DosFile file;
  file.Assign(name);
  FileMode = FileModeRead | ShareDenyNone;
  if (file.Reset(DeviceTestRecordSize) != 0) {
    file.IoResult();
    return false;
  }
  bool device = file.IsCharDevice();
  file.Close();
  file.IoResult();
  return device;
}

bool Assign(DosFile& file, std::string_view name) {
  file.Assign(name);
  LastIoError = file.IoResult();
  return LastIoError == 0;
}

int RetryWhileLocked(const std::function<int()>& attempt) {
  int code = 0;
  for (int attempts = 1;; ++attempts) {
    code = attempt();
    // There is no pause between attempts, and the 150th returns its code even if that is still 5.
    if (code != DosError::AccessDenied || attempts >= RetryCount) return code;
  }
}

bool OpenWithRetry(DosFile& file, std::size_t recordSize) {
  FileMode = FileModeRead | ShareDenyNone;
  LastIoError = RetryWhileLocked([&] {
    file.Reset(recordSize);
    return file.IoResult();
  });
  return LastIoError == 0;
}

bool ReadBlockWithRetry(DosFile& file, void* buffer, std::size_t count, std::size_t& got) {
  LastIoError = RetryWhileLocked([&] {
    file.BlockRead(buffer, count, got);
    // IoResult also clears the error; left pending, it would make the next attempt's read do
    // nothing.
    return file.IoResult();
  });
  return LastIoError == 0;
}

LineReaderPtr NewLineReader() {
  LineReaderPtr reader(ArenaNew<LineReader>());
  if (!reader) return reader;
  reader->buffer = static_cast<std::uint8_t*>(ArenaAlloc(LineReaderBufferSize));
  // Resetting runs DisposeLineReader, so the record is given back and the caller gets an empty
  // pointer.
  if (!reader->buffer) reader.reset();
  return reader;
}

void DisposeLineReader(LineReader* reader) {
  if (!reader) return;
  if (reader->file.IsOpen()) reader->file.Close();
  ArenaFree(reader->buffer);
  ArenaDelete(reader);
}

bool OpenLineReader(LineReader& reader, std::string_view name) {
  if (!Assign(reader.file, name) || !OpenWithRetry(reader.file, 1)) return false;
  // The check is made on the open file itself, so a name swapped meanwhile changes nothing.
  if (!reader.file.IsRegularFile()) {
    reader.file.Close();
    reader.file.IoResult();
    // The open succeeded and left 0 here, so the refusal needs its own code.
    LastIoError = DosError::AccessDenied;
    return false;
  }
  FillBuffer(reader);
  reader.lineFlag = reader.count > 0;
  return true;
}

std::string ReadLine(LineReader& reader) {
  reader.lineFlag = false;
  std::string text;
  // A longer line is split, not cut off: 300 characters come back as 255 and then 45.
  while (text.size() < MaxLineLength) {
    int b = NextByte(reader);
    // Kept in the reader because CR ends one call and its LF arrives in the next: for "a", CR, LF,
    // "b", the second call skips the LF and returns "b".
    bool afterCr = reader.afterCr;
    if (b != 26) reader.afterCr = b == '\r';  // a skipped ^Z keeps CR LF together
    if (b < 0 || b == '\r') {
      if (b == '\r') reader.lineFlag = true;
      break;
    }
    if (b == '\n' && !afterCr) {
      reader.lineFlag = true;
      break;
    }
    // Skipped bytes leave lineFlag alone, so an LF or ^Z left after the last CR does not count as
    // another line.
    if (b == '\n' || b == 26) continue;
    text += static_cast<char>(b);
    reader.lineFlag = true;
  }
  return text;
}

bool HasLine(const LineReader& reader) { return reader.lineFlag; }

bool CloseLineReader(LineReader& reader) {
  reader.file.Close();
  return reader.file.IoResult() == 0;
}
