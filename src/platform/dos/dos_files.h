// DOS file services over Linux files: the error codes, the file-sharing mode and the file
// object that the program opens, reads, writes and closes its files with.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The error codes the program sees (DOS codes, and the runtime's own from 100 on).
namespace DosError {
constexpr int None = 0;
constexpr int FileNotFound = 2;
constexpr int PathNotFound = 3;
constexpr int TooManyOpenFiles = 4;
constexpr int AccessDenied = 5;
constexpr int InvalidHandle = 6;
constexpr int NotEnoughMemory = 8;
constexpr int InvalidAccessCode = 12;
constexpr int NoMoreFiles = 18;
constexpr int GeneralFailure = 31;
constexpr int FileExists = 80;
constexpr int DiskReadError = 100;
constexpr int DiskWriteError = 101;
constexpr int FileNotAssigned = 102;
constexpr int FileNotOpen = 103;
constexpr int FileNotOpenForInput = 104;
constexpr int FileNotOpenForOutput = 105;
}  // namespace DosError

// The DOS error code for a failed system call's errno.
int DosErrorFromErrno(int err);
// What a DOS error code means, in words for a message ("no such directory").
std::string DosErrorText(int code);

// The access and sharing mode that opening an existing file uses: access in bits 0-2 (0 read,
// 1 write, 2 read and write), sharing in bits 4-6.
constexpr std::uint8_t FileModeRead = 0x00;
constexpr std::uint8_t FileModeWrite = 0x01;
constexpr std::uint8_t FileModeReadWrite = 0x02;
constexpr std::uint8_t ShareCompatible = 0x00;
constexpr std::uint8_t ShareDenyAll = 0x10;
constexpr std::uint8_t ShareDenyWrite = 0x20;
constexpr std::uint8_t ShareDenyRead = 0x30;
constexpr std::uint8_t ShareDenyNone = 0x40;
// The mode in force; DOS starts with read and write access in compatibility mode. A file opened
// with deny-all or deny-read holds an exclusive lock (flock), any other open a shared one, so
// an open that meets another program's exclusive lock fails with access denied (5).
extern std::uint8_t FileMode;

// Takes the lock that the sharing bits of the mode ask for on an open descriptor, without
// waiting: 0, or access denied (5) when another program's lock is in the way.
int TakeSharingLock(int fd, std::uint8_t mode);

// A file variable: bound to a name by Assign, opened by Reset or Rewrite, closed by Close (and
// by the destructor). Each failing operation leaves its code as the pending error, which
// IoResult reads and clears; while an error is pending, reads and writes do nothing.
class DosFile {
 public:
  DosFile() = default;
  ~DosFile();
  DosFile(const DosFile&) = delete;
  DosFile& operator=(const DosFile&) = delete;

  // Binds the variable to a name (closing it first if it is open).
  int Assign(std::string_view name);
  // Opens the existing file with FileMode's access and sharing; records of recordSize bytes.
  int Reset(std::size_t recordSize = 128);
  // Creates the file, or empties an existing one, for reading and writing; FileMode's sharing
  // bits decide the lock.
  int Rewrite(std::size_t recordSize = 128);
  // Reads up to count records; got is the number of whole records read (0 at the end).
  int BlockRead(void* buffer, std::size_t count, std::size_t& got);
  // Writes count records straight to the file; written is the number of whole records written.
  int BlockWrite(const void* buffer, std::size_t count, std::size_t& written);
  // Writes text through the file's output buffer, as a text file does.
  int Write(std::string_view text);
  // Writes what the output buffer holds and closes the file.
  int Close();
  // The pending error, cleared.
  int IoResult();

  bool IsOpen() const { return fd_ >= 0; }
  // True when the open file is a character device (the device information's bit 7).
  bool IsCharDevice() const;
  // True when the open file is an ordinary file (not a device, a pipe or a socket).
  bool IsRegularFile() const;
  // The position in records from the start of the file.
  std::int64_t FilePos() const;
  const std::string& Name() const { return name_; }

 private:
  // Records a result as the pending error and gives it back.
  int Result(int error);
  // Opens the host path with the flags and takes the lock the sharing mode asks for.
  int OpenHost(const std::string& hostPath, int flags, bool exclusive, bool forWriting);
  // Writes the output buffer to the file and empties it.
  int Flush();
  // Writes all the bytes, or fails with the DOS error of the first failed write.
  int WriteAll(const char* data, std::size_t size);

  static constexpr std::size_t TextBufferSize = 128;
  std::string name_;
  bool assigned_ = false;
  int fd_ = -1;
  bool readable_ = false, writable_ = false;
  std::size_t recordSize_ = 128;
  std::int64_t position_ = 0;  // bytes from the start of the file
  int error_ = 0;
  char textBuffer_[TextBufferSize] = {};
  std::size_t textUsed_ = 0;
};
