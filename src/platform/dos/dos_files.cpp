/*
 * Carries out DOS-style file operations on Linux descriptors and turns errno values into DOS
 * codes. Assign stores a name, Reset or Rewrite resolves it to a host path, and OpenHost opens and
 * locks that path before the object counts as open. BlockRead and BlockWrite move whole records
 * directly, while Write collects text in a small buffer that Flush empties. Failures pass through
 * Result into error_, which blocks further transfers until IoResult, Assign or a new open clears
 * it. position_ counts bytes moved to or from the descriptor, without the text still in the
 * buffer.
 */
#include "platform/dos/dos_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/dos/dos_names.h"

// Shared by the whole program and read at each Reset and Rewrite, so a change affects later opens
// only.
std::uint8_t FileMode = FileModeReadWrite | ShareCompatible;

// EWOULDBLOCK and EAGAIN are the same number on Linux, so EAGAIN gives access denied here; a
// caller for whom it means a lack of resources must translate it first, as RunChildProgram does.
int DosErrorFromErrno(int err) {
  switch (err) {
    case 0: return DosError::None;
    case ENOENT: return DosError::FileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return DosError::PathNotFound;
    case EMFILE:
    case ENFILE: return DosError::TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EWOULDBLOCK:
    case ETXTBSY:
    case EBUSY: return DosError::AccessDenied;
    case EBADF: return DosError::InvalidHandle;
    case ENOMEM: return DosError::NotEnoughMemory;
    case EEXIST: return DosError::FileExists;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return DosError::DiskWriteError;
    default: return DosError::GeneralFailure;
  }
}

std::string DosErrorText(int code) {
  switch (code) {
    case DosError::FileNotFound: return "no such file";
    case DosError::PathNotFound: return "no such directory";
    case DosError::TooManyOpenFiles: return "too many files open";
    case DosError::AccessDenied: return "access denied (read-only, locked by another program, or not a file)";
    case DosError::NotEnoughMemory: return "not enough memory";
    case DosError::DiskReadError: return "it cannot be read";
    case DosError::DiskWriteError: return "the disk is full or the file would pass the size limit";
    default: return "DOS error " + std::to_string(code);
  }
}

namespace {

// The DOS error of a failed transfer: a write error for writes, a read error for reads, the
// plain mapping for a file that is not open any more.
int TransferError(int err, int transferError) {
  return err == EBADF ? DosError::InvalidHandle : transferError;
}

// True when the sharing bits of the mode keep every other program out (an exclusive lock).
bool SharesExclusively(std::uint8_t mode) {
  // Keeps bits 4-6 and drops the access bits: 0x12 gives 0x10, an exclusive lock, while 0x42 gives
  // 0x40, a shared one.
  std::uint8_t sharing = mode & 0x70;
  return sharing == ShareDenyAll || sharing == ShareDenyRead;
}

}  // namespace

int TakeSharingLock(int fd, std::uint8_t mode) {
  // Only a conflict with another lock counts as a failure; when flock fails for another reason,
  // such as a file system without locks, the open goes ahead unlocked.
  return flock(fd, (SharesExclusively(mode) ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0 && errno == EWOULDBLOCK
             ? DosError::AccessDenied
             : 0;
}

// Buffered text is written even while an error is pending, unlike in Close, and the result is
// dropped because nobody can ask for it any more.
DosFile::~DosFile() {
  if (!IsOpen()) return;
  error_ = 0;
  Flush();
  ::close(fd_);
}

// A success leaves an earlier pending error in place; only a nonzero code overwrites it.
int DosFile::Result(int error) {
  if (error != 0) error_ = error;
  return error;
}

int DosFile::Assign(std::string_view name) {
  if (IsOpen()) Close();
  name_ = std::string(name);
  assigned_ = true;
  error_ = 0;
  return 0;
}

int DosFile::OpenHost(const std::string& hostPath, int flags, bool exclusive, bool forWriting) {
  // O_CLOEXEC keeps the descriptor, and the lock that goes with it, from passing to a program
  // started by exec.
  int fd = ::open(hostPath.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  if (fd < 0) return DosErrorFromErrno(errno);
  // Non-blocking only for the open itself (a pipe without a writer must not hang it).
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  // A file without any write permission bit is refused for writing even where the system would let
  // a privileged user open it.
  struct stat st;
  int error = 0;
  if (fstat(fd, &st) != 0) error = DosErrorFromErrno(errno);
  else if (S_ISDIR(st.st_mode)) error = DosError::AccessDenied;
  else if (forWriting && S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0) error = DosError::AccessDenied;
  else error = TakeSharingLock(fd, exclusive ? ShareDenyAll : ShareDenyNone);
  // fd_ is set only after every check has passed, so a failed open leaves the object closed and
  // the descriptor released.
  if (error != 0) {
    ::close(fd);
    return error;
  }
  fd_ = fd;
  position_ = 0;
  textUsed_ = 0;
  return 0;
}

int DosFile::Reset(std::size_t recordSize) {
  if (!assigned_) return Result(DosError::FileNotAssigned);
  if (IsOpen()) Close();
  error_ = 0;
  // A record size of 0 becomes 1, since transfers and FilePos divide by it.
  recordSize_ = recordSize == 0 ? 1 : recordSize;
  int access = FileMode & 0x07;
  // Three access bits can hold 0 to 7, but only 0 to 2 have a meaning.
  if (access > FileModeReadWrite) return Result(DosError::InvalidAccessCode);
  std::string host;
  if (int error = ResolveName(name_, NameUse::Open, host)) return Result(error);
  int flags = access == FileModeRead ? O_RDONLY : access == FileModeWrite ? O_WRONLY : O_RDWR;
  int error = OpenHost(host, flags, SharesExclusively(FileMode), access != FileModeRead);
  if (error == 0) {
    readable_ = access != FileModeWrite;
    writable_ = access != FileModeRead;
  }
  return Result(error);
}

int DosFile::Rewrite(std::size_t recordSize) {
  if (!assigned_) return Result(DosError::FileNotAssigned);
  if (IsOpen()) Close();
  error_ = 0;
  recordSize_ = recordSize == 0 ? 1 : recordSize;
  std::string host;
  if (int error = ResolveName(name_, NameUse::Create, host)) return Result(error);
  // Opened without O_TRUNC on purpose: the file may be emptied only once the lock is held, or a
  // refused Rewrite would already have destroyed what another program is using.
  if (int error = OpenHost(host, O_RDWR | O_CREAT, SharesExclusively(FileMode), true)) return Result(error);
  readable_ = writable_ = true;
  struct stat st;
  if (fstat(fd_, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 && ftruncate(fd_, 0) != 0) {
    int error = DosErrorFromErrno(errno);
    ::close(fd_);
    fd_ = -1;
    return Result(error);
  }
  return 0;
}

int DosFile::BlockRead(void* buffer, std::size_t count, std::size_t& got) {
  got = 0;
  if (error_ != 0) return error_;
  if (!IsOpen()) return Result(DosError::FileNotOpen);
  if (!readable_) return Result(DosError::FileNotOpenForInput);
  std::size_t want = count * recordSize_, done = 0;
  char* out = static_cast<char*>(buffer);
  // A read may return fewer bytes than asked, as from a pipe, so it goes on until the request is
  // filled or the end is reached.
  while (done < want) {
    ssize_t n = ::read(fd_, out + done, want - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      position_ += static_cast<std::int64_t>(done);
      got = done / recordSize_;
      return Result(TransferError(errno, DosError::DiskReadError));
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  position_ += static_cast<std::int64_t>(done);
  // A partial last record is in the buffer but not in the count: 300 bytes with records of 128
  // give got = 2, while position_ moves on by 300.
  got = done / recordSize_;
  return 0;
}

int DosFile::WriteAll(const char* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = ::write(fd_, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    // A write that takes no bytes is treated as a full disk, which also keeps the loop from
    // running forever.
    if (n <= 0) return TransferError(n < 0 ? errno : ENOSPC, DosError::DiskWriteError);
    done += static_cast<std::size_t>(n);
    position_ += n;
  }
  return 0;
}

int DosFile::Flush() {
  // The buffer counts as empty before the write starts, so text from a failed flush is not written
  // a second time later.
  std::size_t used = textUsed_;
  textUsed_ = 0;
  return used == 0 ? 0 : WriteAll(textBuffer_, used);
}

int DosFile::BlockWrite(const void* buffer, std::size_t count, std::size_t& written) {
  written = 0;
  if (error_ != 0) return error_;
  if (!IsOpen()) return Result(DosError::FileNotOpen);
  if (!writable_) return Result(DosError::FileNotOpenForOutput);
  // Text still buffered goes out first, so that it lands in the file ahead of these records.
  if (int error = Flush()) return Result(error);
  std::int64_t before = position_;
  int error = WriteAll(static_cast<const char*>(buffer), count * recordSize_);
  // Taken from how far position_ moved, so it is right after a failure too: 300 of 384 bytes with
  // records of 128 count as 2.
  written = static_cast<std::size_t>(position_ - before) / recordSize_;
  return Result(error);
}

int DosFile::Write(std::string_view text) {
  if (error_ != 0) return error_;
  if (!IsOpen()) return Result(DosError::FileNotOpen);
  if (!writable_) return Result(DosError::FileNotOpenForOutput);
  while (!text.empty()) {
    // With 100 bytes held, a text of 50 first adds 28 to reach 128, is flushed, and leaves 22 in
    // the buffer.
    std::size_t n = std::min(text.size(), TextBufferSize - textUsed_);
    std::memcpy(textBuffer_ + textUsed_, text.data(), n);
    textUsed_ += n;
    text.remove_prefix(n);
    if (textUsed_ == TextBufferSize)
      if (int error = Flush()) return Result(error);
  }
  return 0;
}

int DosFile::Close() {
  if (!IsOpen()) return Result(DosError::FileNotOpen);
  // With an error pending the buffered text is discarded and that error is returned, but the
  // descriptor is closed all the same.
  int error = error_ != 0 ? error_ : Flush();
  if (::close(fd_) != 0 && error == 0)
    error = errno == EIO || errno == ENOSPC || errno == EDQUOT ? DosError::DiskWriteError : DosErrorFromErrno(errno);
  fd_ = -1;
  textUsed_ = 0;
  return Result(error);
}

int DosFile::IoResult() {
  int error = error_;
  error_ = 0;
  return error;
}

bool DosFile::IsCharDevice() const {
  struct stat st;
  return IsOpen() && fstat(fd_, &st) == 0 && S_ISCHR(st.st_mode);
}

bool DosFile::IsRegularFile() const {
  struct stat st;
  return IsOpen() && fstat(fd_, &st) == 0 && S_ISREG(st.st_mode);
}

std::int64_t DosFile::FilePos() const {
  // Buffered text counts as already written, so the position does not depend on when the buffer
  // was flushed.
  return (position_ + static_cast<std::int64_t>(textUsed_)) / static_cast<std::int64_t>(recordSize_);
}
