/*
 * Turns CP437 names into host paths by walking them one component at a time. ResolveName sends the
 * directory part through ResolveDirectory and looks the last part up with FindEntry, unless
 * DosDevice claims it first. FindEntry tries the exact spelling before it scans the directory
 * without regard to case. Host directories travel as prefixes, empty or ending in a slash, so an
 * entry name can be appended directly.
 */
#include "platform/dos/dos_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <memory>

#include "platform/base/cp437.h"
#include "platform/base/text.h"
#include "platform/dos/dos_files.h"
#include "platform/dos/dos_path.h"

namespace {

using DosError::FileNotFound;
using DosError::PathNotFound;

// True when the component may name a file: no wildcard and no byte 0.
bool ValidComponent(std::string_view component) {
  // The length 3 is given because the literal holds a zero byte, where a plain conversion would
  // stop and test for the wildcards alone.
  return component.find_first_of(std::string_view("?*\0", 3)) == std::string_view::npos;
}

// The directory to read for a host directory prefix.
std::string ListingPath(const std::string& hostDir) { return hostDir.empty() ? std::string(".") : hostDir; }

// True when the host path names an entry (a dangling link included).
bool EntryExists(const std::string& path) {
  struct stat st;
  return fstatat(AT_FDCWD, path.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

struct DirCloser {
  void operator()(DIR* d) const { closedir(d); }
};

}  // namespace

bool HostSpelling(std::string_view name, std::string& host) {
  if (name.find('\0') != std::string_view::npos) return false;
  host = Cp437ToUtf8(name);
  return true;
}

bool ProgramSpelling(std::string_view host, std::string& name) {
  name = Utf8ToCp437(host);
  // The round trip must give back the same bytes; a name altered on its way to CP437 would no
  // longer lead to its entry.
  return name.find('\0') == std::string::npos && Cp437ToUtf8(name) == host;
}

bool ListDirectory(const std::string& hostDir,
                   const std::function<void(const std::string& host, const std::string& name)>& visit) {
  std::unique_ptr<DIR, DirCloser> dir(opendir(ListingPath(hostDir).c_str()));
  if (!dir) return false;
  std::string name;
  while (const dirent* entry = readdir(dir.get())) {
    std::string host = entry->d_name;
    if (ProgramSpelling(host, name)) visit(host, name);
  }
  return true;
}

int FindEntry(const std::string& hostDir, std::string_view fileName, std::string& hostEntry) {
  std::string exact;
  if (!HostSpelling(fileName, exact)) return FileNotFound;
  if (EntryExists(hostDir + exact)) {
    hostEntry = exact;
    return 0;
  }
  std::string best;
  bool found = false;
  ListDirectory(hostDir, [&](const std::string& host, const std::string& name) {
    if (host == "." || host == ".." || !SameDosName(name, fileName)) return;
    // readdir promises no order, so the smallest match is kept: with Readme and README on disk,
    // "readme" gives README, as E sorts before e.
    if (!found || host < best) best = host;
    found = true;
  });
  if (!found) return FileNotFound;
  hostEntry = best;
  return 0;
}

int ResolveDirectory(std::string_view dir, std::string& hostDir) {
  hostDir.clear();
  std::size_t i = 0;
  if (!dir.empty() && dir[0] == '/') {
    hostDir = "/";
    i = 1;
  }
  while (i < dir.size()) {
    std::size_t j = dir.find('/', i);
    if (j == std::string_view::npos) j = dir.size();
    std::string_view component = dir.substr(i, j - i);
    i = j + 1;
    if (component.empty()) continue;
    if (!ValidComponent(component)) return PathNotFound;
    std::string host;
    // Dots are passed on as they are, so the host resolves ".." after a symbolic link from the
    // link's target.
    if (component == "." || component == "..") host = std::string(component);
    else if (FindEntry(hostDir, component, host) != 0) return PathNotFound;
    hostDir += host + "/";
  }
  struct stat st;
  // FindEntry accepts entries of any kind, so a plain file named as a directory is caught here. An
  // empty prefix is left out because stat fails on an empty path.
  if (!hostDir.empty() && (stat(hostDir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))) return PathNotFound;
  return 0;
}

bool DosDevice(std::string_view fileName, std::string& hostDevice) {
  if (SameDosName(fileName, "NUL")) hostDevice = "/dev/null";
  else if (SameDosName(fileName, "CON")) hostDevice = "/dev/tty";
  else return false;
  return true;
}

int ResolveName(std::string_view name, NameUse use, std::string& hostPath) {
  std::string hostDir;
  if (int error = ResolveDirectory(JustPathName(name), hostDir)) return error;
  std::string file = JustFileName(name);
  if (file.empty()) return use == NameUse::Open ? FileNotFound : PathNotFound;
  if (!ValidComponent(file)) return PathNotFound;
  // Devices are tested after the directory is resolved, so NUL in a missing directory still gives
  // 3.
  if (DosDevice(file, hostPath)) return 0;
  std::string host;
  if (FindEntry(hostDir, file, host) != 0) {
    if (use == NameUse::Open) return FileNotFound;
    // This cannot fail, since ValidComponent has already refused byte 0.
    HostSpelling(file, host);
  }
  hostPath = hostDir + host;
  return 0;
}
