#include "support/memory_probe.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <fstream>
#include <sstream>

#include "platform/pc/arena.h"

namespace {

// True when the maps line "start-end perms ..." covers the address; perms gets its permissions.
bool Covers(const std::string& line, std::uintptr_t address, std::string& perms) {
  std::istringstream in(line);
  std::string range;
  in >> range >> perms;
  std::size_t dash = range.find('-');
  if (dash == std::string::npos) return false;
  std::uintptr_t start = std::stoull(range.substr(0, dash), nullptr, 16);
  std::uintptr_t end = std::stoull(range.substr(dash + 1), nullptr, 16);
  return start <= address && address < end;
}

// True for the first line of a mapping in smaps ("start-end perms offset dev inode path"), as
// against its "Name: value" lines.
bool MappingHeader(const std::string& line) {
  std::string first = line.substr(0, line.find(' '));
  if (first.find('-') == std::string::npos) return false;
  for (char c : first)
    if (c != '-' && !std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace

std::string ArenaPermissions() {
  std::ifstream maps("/proc/self/maps");
  auto base = reinterpret_cast<std::uintptr_t>(ArenaBase());
  std::string line, perms;
  while (std::getline(maps, line))
    if (Covers(line, base, perms)) return perms;
  return "";
}

long ArenaResidentKb() {
  std::ifstream smaps("/proc/self/smaps");
  auto base = reinterpret_cast<std::uintptr_t>(ArenaBase());
  std::string line, perms;
  bool inArena = false;
  while (std::getline(smaps, line)) {
    if (MappingHeader(line))
      inArena = Covers(line, base, perms);
    else if (inArena && line.rfind("Rss:", 0) == 0)
      return std::stol(line.substr(4));
  }
  return -1;
}

bool ArenaReadable() {
  int fds[2];
  if (pipe(fds) != 0) return false;
  ssize_t n = write(fds[1], ArenaBase(), 1);
  int err = errno;
  close(fds[0]);
  close(fds[1]);
  return n == 1 || err != EFAULT;
}
