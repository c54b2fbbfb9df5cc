// Reading a named file whole, for everything that reads a screen file (the editor's load, the
// command line's conversions): the name resolved once, opened without waiting, the open file
// checked (an ordinary file within the bound) and read. Besides, what a host path is.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// How reading a named file went.
struct HostFileRead {
  enum class Failure : std::uint8_t {
    None,
    NotFound,     // no such file, a directory on the way missing, or no name at all
    IsDirectory,
    NotRegular,   // a device, a pipe, a socket: never read, so never waited for
    TooLarge,     // more bytes than the bound
    Locked,       // another program holds the file locked against readers
    CannotOpen,   // opening failed otherwise; detail says why
    ReadFailed,   // reading failed part way: bytes holds what came before; detail says why
  };
  std::vector<std::uint8_t> bytes;
  Failure failed = Failure::None;
  std::string detail;  // the system's words for CannotOpen and ReadFailed ("Permission denied")
  bool Ok() const { return failed == Failure::None; }
};

// How a name is spelled: as the shell gives it (a host path: UTF-8, exact letter case), or as the
// program names its files (a DOS name: code page 437, found without regard to case, NUL and CON
// the devices).
enum class NameSpelling : std::uint8_t { Host, Dos };

// Reads the whole ordinary file of that name, up to maxBytes. The name is resolved once; what it
// stands for is looked at before it is opened (a device is never opened) and the open file again
// (opened without waiting, so that a name swapped for a pipe meanwhile cannot hold the reading up).
// The file is shared with other readers: a lock another program holds against them is waited out
// for a few tries only. A file that grows past the bound while it is read is refused as too large,
// never cut short.
HostFileRead ReadNamedFile(std::string_view name, NameSpelling spelling, std::size_t maxBytes);

// What reading the file of that name would meet first, looked at without opening it: NotFound,
// IsDirectory, NotRegular, TooLarge, CannotOpen (a directory on the way that cannot be searched),
// or None for an ordinary file within the bound. The reading checks the opened file again.
HostFileRead::Failure LookAtNamedFile(std::string_view name, NameSpelling spelling, std::size_t maxBytes);

// True when anything is at the host path, a symbolic link pointing nowhere included.
bool HostEntryExists(const std::string& path);
// True when the host path is a directory (through links).
bool IsHostDirectory(const std::string& path);

// A directory of the user's by the XDG rule: the variable's value when it is an absolute path,
// else $HOME/underHome; "" when neither can be named ("XDG_CONFIG_HOME", ".config").
std::string UserDirectory(const char* variable, const char* underHome);
