// Files named as the shell names them (host paths: UTF-8, exact letter case, no DOS lookup), for
// the command line's conversions: a whole file read within a bound, never from anything but an
// ordinary file, and what a name is.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// How reading a host file went.
struct HostFileRead {
  enum class Failure : std::uint8_t {
    None,
    NotFound,     // no such file (or a directory on the way is missing)
    IsDirectory,
    NotRegular,   // a device, a pipe, a socket: never read, so never waited for
    TooLarge,     // more bytes than the bound
    Unreadable,   // opening or reading failed; detail says why
  };
  std::vector<std::uint8_t> bytes;
  Failure failed = Failure::None;
  std::string detail;  // the system's words for an Unreadable file ("Permission denied")
  bool Ok() const { return failed == Failure::None; }
};

// Reads the whole ordinary file at the host path, up to maxBytes. The name is checked before it
// is opened and the open file again (opened without waiting, so that a name swapped for a pipe
// meanwhile cannot hold the reading up); a file that grows past the bound while it is read is
// refused as too large, never cut short.
HostFileRead ReadWholeHostFile(const std::string& path, std::size_t maxBytes);

// True when anything is at the host path, a symbolic link pointing nowhere included.
bool HostEntryExists(const std::string& path);
// True when the host path is a directory (through links).
bool IsHostDirectory(const std::string& path);

// A directory of the user's by the XDG rule: the variable's value when it is an absolute path,
// else $HOME/underHome; "" when neither can be named ("XDG_CONFIG_HOME", ".config").
std::string UserDirectory(const char* variable, const char* underHome);
