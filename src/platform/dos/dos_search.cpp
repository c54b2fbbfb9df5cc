/*
 * Answers DOS find-first and find-next from a list taken once. FindFirst resolves the directory,
 * collects the matches with their attributes into the record's private list and lets FindNext
 * deliver the first. Later FindNext calls only copy out the next list entry, so files made or
 * deleted during the search do not change it.
 */
#include "platform/dos/dos_search.h"

#include <sys/stat.h>

#include <algorithm>

#include "platform/dos/dos_files.h"
#include "platform/dos/dos_names.h"
#include "platform/dos/dos_path.h"
#include "platform/base/text.h"

namespace {

// The attributes of a host entry; false for entries that are neither file, directory nor
// character device (pipes, sockets, block devices, dangling links).
bool EntryAttributes(const std::string& hostPath, std::uint8_t& attr, std::int64_t& size, std::int64_t& time) {
  // stat follows links, so a link to a directory counts as a directory.
  struct stat st;
  if (stat(hostPath.c_str(), &st) != 0) return false;
  if (S_ISDIR(st.st_mode)) attr = DosAttr::Directory;
  else if (S_ISREG(st.st_mode)) attr = DosAttr::Archive;
  else if (S_ISCHR(st.st_mode)) attr = DosAttr::Device;
  else return false;
  // Read-only needs all three write bits clear: a file of mode 0444 gives 0x21, one of mode 0644
  // stays 0x20.
  if ((st.st_mode & 0222) == 0) attr |= DosAttr::ReadOnly;
  size = S_ISREG(st.st_mode) ? static_cast<std::int64_t>(st.st_size) : 0;
  time = static_cast<std::int64_t>(st.st_mtime);
  return true;
}

// True when the search's mask lets an entry with these attributes through.
bool PassesMask(std::uint8_t entryAttr, std::uint8_t mask) {
  constexpr std::uint8_t special = DosAttr::Hidden | DosAttr::SysFile | DosAttr::VolumeId | DosAttr::Directory;
  // Only the four special bits can refuse an entry: a directory (0x10) fails under mask 0x27 and
  // passes under 0x3F.
  return (entryAttr & special & ~mask) == 0;
}

}  // namespace

int FindFirst(std::string_view path, std::uint8_t attrMask, SearchRec& rec) {
  // Emptied before the early returns, so FindNext after a failed start delivers nothing left over
  // from the previous search.
  rec.found_.clear();
  rec.next_ = 0;
  std::string hostDir;
  if (int error = ResolveDirectory(JustPathName(path), hostDir)) return error;
  std::string pattern = JustFileName(path);
  if (pattern.find('\0') != std::string::npos) return DosError::PathNotFound;
  if (pattern.empty()) return DosError::NoMoreFiles;
  // Adds the host entry under the program's name when it passes the mask.
  auto consider = [&](const std::string& hostPath, const std::string& name) {
    SearchRec::Found f{name, 0, 0, 0};
    if (EntryAttributes(hostPath, f.attr, f.size, f.time) && PassesMask(f.attr, attrMask)) rec.found_.push_back(f);
  };
  std::string host;
  if (HasWildcard(pattern)) {
    ListDirectory(hostDir, [&](const std::string& entry, const std::string& name) {
      if (MatchesWildcard(pattern, name)) consider(hostDir + entry, name);
    });
    std::sort(rec.found_.begin(), rec.found_.end(),
              [](const SearchRec::Found& a, const SearchRec::Found& b) { return a.name < b.name; });
  } else if (DosDevice(pattern, host)) {
    consider(host, UpperCase(pattern));
  } else if (FindEntry(hostDir, pattern, host) == 0) {
    std::string name;
    // Without a program spelling for the host name, the entry carries the name as the caller gave
    // it.
    consider(hostDir + host, ProgramSpelling(host, name) ? name : pattern);
  }
  return FindNext(rec);
}

int FindNext(SearchRec& rec) {
  if (rec.next_ >= rec.found_.size()) return DosError::NoMoreFiles;
  const SearchRec::Found& f = rec.found_[rec.next_++];
  rec.name = f.name;
  rec.attr = f.attr;
  rec.size = f.size;
  rec.time = f.time;
  return 0;
}
