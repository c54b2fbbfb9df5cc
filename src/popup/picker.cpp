#include "popup/picker.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/pc/arena.h"
#include "platform/dos/dos_files.h"
#include "platform/dos/dos_names.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/dos_search.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/mouse.h"
#include "platform/toolkit/pick_list.h"
#include "platform/base/text.h"
#include "platform/toolkit/window.h"
#include "dialog/popup_list.h"
#include "dialog/prompts.h"

namespace {

// The list's interior at its full height, and the width of an entry's cell (five columns).
constexpr int ListX1 = 3, ListY1 = 6, ListX2 = 77, ListY2 = 23;
constexpr int EntryWidth = 15;
// The room for an entry's name in its cell: one blank before it and one after it stay free.
constexpr std::size_t NameRoom = EntryWidth - 2;

// The header: the directory and mask, shortened to its head, "..." and its tail when too long.
constexpr std::size_t HeaderMax = 28, HeaderHead = 2, HeaderTail = 23;

// The search masks: every sub-directory, and files with any attribute.
constexpr std::uint8_t DirectoryMask = DosAttr::Directory;
constexpr std::uint8_t FileMask = DosAttr::ReadOnly | DosAttr::Hidden | DosAttr::SysFile | DosAttr::Archive;

constexpr std::string_view NoticeHeader = "[ Screen Files ]";
constexpr std::size_t MaxEntries = 0xFFFF;

// One entry as the directory search reports it.
struct FoundEntry {
  std::string name;
  std::uint8_t attr;
  std::int64_t time, size;
};

// The entries of one directory in one arena block: a table of record offsets, then the
// records, each the attribute, time stamp, size, name length and the name.
class DirEntries {
 public:
  DirEntries() = default;
  DirEntries(const DirEntries&) = delete;
  DirEntries& operator=(const DirEntries&) = delete;
  ~DirEntries() { Clear(); }

  // How many of the entries, from the first, the free memory holds.
  static std::size_t Fitting(const std::vector<FoundEntry>& found) {
    std::size_t avail = MaxAvail(), total = 0, n = 0;
    for (const FoundEntry& e : found) {
      total += sizeof(std::uint32_t) + RecordSize(e.name.size());
      if (total > avail || n == MaxEntries) break;
      ++n;
    }
    return n;
  }

  // Keeps the first n entries (n as Fitting gave it); false when the block cannot be had.
  bool Store(const std::vector<FoundEntry>& found, std::size_t n) {
    Clear();
    std::size_t total = n * sizeof(std::uint32_t);
    for (std::size_t i = 0; i < n; ++i) total += RecordSize(found[i].name.size());
    block_ = static_cast<std::uint8_t*>(ArenaAlloc(total));
    if (!block_) return false;
    std::uint32_t offset = static_cast<std::uint32_t>(n * sizeof(std::uint32_t));
    for (std::size_t i = 0; i < n; ++i) {
      std::memcpy(block_ + i * sizeof offset, &offset, sizeof offset);
      offset += static_cast<std::uint32_t>(WriteRecord(block_ + offset, found[i]));
    }
    count_ = static_cast<std::uint16_t>(n);
    return true;
  }

  void Clear() {
    ArenaFree(block_);
    block_ = nullptr;
    count_ = 0;
  }

  std::uint16_t Count() const { return count_; }
  // The name of an entry (numbered from 1), "" for a number out of range.
  std::string_view Name(std::uint16_t item) const {
    const std::uint8_t* r = Record(item);
    return r ? std::string_view(reinterpret_cast<const char*>(r + NameAt), r[LengthAt]) : std::string_view();
  }
  bool IsDirectory(std::uint16_t item) const {
    const std::uint8_t* r = Record(item);
    return r && (r[0] & DosAttr::Directory);
  }

 private:
  static constexpr std::size_t TimeAt = 1, SizeAt = 9, LengthAt = 17, NameAt = 18;
  static std::size_t RecordSize(std::size_t nameLength) { return NameAt + std::min<std::size_t>(nameLength, 255); }

  // Writes one record; its size.
  static std::size_t WriteRecord(std::uint8_t* r, const FoundEntry& e) {
    std::size_t length = std::min<std::size_t>(e.name.size(), 255);
    r[0] = e.attr;
    std::memcpy(r + TimeAt, &e.time, sizeof e.time);
    std::memcpy(r + SizeAt, &e.size, sizeof e.size);
    r[LengthAt] = static_cast<std::uint8_t>(length);
    std::memcpy(r + NameAt, e.name.data(), length);
    return RecordSize(length);
  }

  const std::uint8_t* Record(std::uint16_t item) const {
    if (item < 1 || item > count_) return nullptr;
    std::uint32_t offset;
    std::memcpy(&offset, block_ + (item - 1) * sizeof offset, sizeof offset);
    return block_ + offset;
  }

  std::uint8_t* block_ = nullptr;
  std::uint16_t count_ = 0;
};

// The header text for the directory and mask: as spelled, shortened to 28 characters, a blank
// each side.
std::string HeaderText(const std::string& dir, const std::string& mask) {
  std::string path = EscapeControls(dir + mask);
  if (path.size() > HeaderMax) path = path.substr(0, HeaderHead) + "..." + path.substr(path.size() - HeaderTail);
  return " " + path + " ";
}

// The text of an entry's cell: a blank, the name as it is spelled (a sub-directory with the
// separator after it), cut so that the cell's last column stays blank.
std::string EntryText(const DirEntries& entries, std::uint16_t item) {
  std::string suffix = entries.IsDirectory(item) ? std::string(1, DirSeparator) : std::string();
  std::string shown = EscapeControls(entries.Name(item));
  return " " + shown.substr(0, NameRoom - suffix.size()) + suffix;
}

// The sub-directories (".." except at the root) and the files matching the mask, sorted by
// their lower-case names; error is the search's code when the directory cannot be found.
std::vector<FoundEntry> FindEntries(const std::string& dir, const std::string& mask, int& error) {
  std::vector<FoundEntry> found;
  SearchRec rec;
  bool root = dir == std::string(1, DirSeparator);
  error = FindFirst(dir + "*.*", DirectoryMask, rec);
  for (int code = error; code == 0; code = FindNext(rec)) {
    if (!(rec.attr & DosAttr::Directory) || rec.name == "." || (root && rec.name == "..")) continue;
    found.push_back({rec.name, rec.attr, rec.time, rec.size});
  }
  if (error == DosError::PathNotFound) return found;
  for (int code = FindFirst(dir + mask, FileMask, rec); code == 0; code = FindNext(rec))
    if (!(rec.attr & (DosAttr::Directory | DosAttr::Device))) found.push_back({rec.name, rec.attr, rec.time, rec.size});
  std::stable_sort(found.begin(), found.end(), [](const FoundEntry& a, const FoundEntry& b) {
    return LowerCase(a.name) < LowerCase(b.name);
  });
  return found;
}

// Tells the user why the list shows nothing, or not everything, and waits for a key or button.
void Notice(std::string_view text) { ShowNotice(text, NoticeHeader); }

// Puts the directory and mask in the header and reads the directory's entries.
std::vector<FoundEntry> ReadDirectory(PickList& list, const std::string& dir, const std::string& mask, int& error) {
  list.SetHeader(HeaderText(dir, mask), PopupColors.liveHeader);
  return FindEntries(dir, mask, error);
}

// Keeps the entries in the list's memory and sizes the list to them; false (after telling the
// user) when there is nothing to offer.
bool TakeEntries(PickList& list, DirEntries& entries, const std::vector<FoundEntry>& found, int error) {
  entries.Clear();
  if (found.empty()) {
    Notice(error == DosError::PathNotFound ? "Directory Not Found" : "No Matching Files Found");
    return false;
  }
  std::size_t n = DirEntries::Fitting(found);
  if (n < found.size() && n > 0) Notice("Too Many Files: Not All Are Shown");
  if (n == 0 || !entries.Store(found, n)) {
    CursorWrite("\a\a\a");
    return false;
  }
  list.SetItemCount(entries.Count());
  return true;
}

// The first entry that is a file, else the first entry.
std::uint16_t FirstFile(const DirEntries& entries) {
  for (std::uint16_t item = 1; item <= entries.Count(); ++item)
    if (!entries.IsDirectory(item)) return item;
  return 1;
}

// The directory a chosen sub-directory entry leads to ("..": the parent), spelled as on disk.
std::string EnterDirectory(const std::string& dir, std::string_view name) {
  return AddBackslash(FullPath(dir + std::string(name) + DirSeparator));
}

}  // namespace

std::string PickScreenFile(std::string_view pattern) {
  // The pattern is taken as typed; its directory and mask find their entries without regard to case.
  std::string dirPart = JustPathName(pattern);
  std::string dir = AddBackslash(FullPath(dirPart.empty() ? std::string(".") : dirPart));
  std::string mask = JustFileName(pattern);
  if (mask.empty()) mask = "*.*";

  DirEntries entries;
  Owned<PickList> list(PickList::Create(ListX1, ListY1, ListX2, ListY2, PopupColors, PickFitHeight | PickScrollBar,
                                        {}, 0, EntryWidth,
                                        [&entries](std::uint16_t item) { return EntryText(entries, item); }));
  if (!list) {
    CursorWrite("\a\a\a");
    return {};
  }
  list->SetAlternate([&entries](std::uint16_t item) { return entries.IsDirectory(item); });
  if (MousePresent()) list->SetMouseButtons(true);
  int error = 0;
  std::vector<FoundEntry> found;
  {
    ShownMessage wait("Finding Screen Files", "[ Please Wait ]");
    found = ReadDirectory(*list, dir, mask, error);
  }
  while (TakeEntries(*list, entries, found, error)) {
    list->Draw(FirstFile(entries));
    list->Process();
    std::uint16_t item = list->Choice();
    if (!item) return {};
    // The chosen entry's own name, as it is spelled on disk.
    if (!entries.IsDirectory(item)) return dir + std::string(entries.Name(item));
    dir = EnterDirectory(dir, entries.Name(item));
    found = ReadDirectory(*list, dir, mask, error);
  }
  return {};
}
