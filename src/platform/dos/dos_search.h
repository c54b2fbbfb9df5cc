// DOS directory search (find-first, find-next) over Linux directories.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// File attributes. Read-only is a file without write permission bits; hidden, system and
// volume label never occur on Linux; Device marks a character device.
namespace DosAttr {
constexpr std::uint8_t ReadOnly = 0x01;
constexpr std::uint8_t Hidden = 0x02;
constexpr std::uint8_t SysFile = 0x04;
constexpr std::uint8_t VolumeId = 0x08;
constexpr std::uint8_t Directory = 0x10;
constexpr std::uint8_t Archive = 0x20;
constexpr std::uint8_t Device = 0x40;
constexpr std::uint8_t AnyFile = 0x3F;
}  // namespace DosAttr

// One entry found, and the matches still to come.
struct SearchRec {
  std::string name;  // CP437
  std::uint8_t attr = 0;
  std::int64_t size = 0;
  std::int64_t time = 0;  // modification time, seconds since 1970

 private:
  friend int FindFirst(std::string_view, std::uint8_t, SearchRec&);
  friend int FindNext(SearchRec&);
  struct Found {
    std::string name;
    std::uint8_t attr;
    std::int64_t size, time;
  };
  std::vector<Found> found_;
  std::size_t next_ = 0;
};

// Starts a search for a name or wildcard pattern. Ordinary files are always found; directories
// (and hidden, system or volume entries) only when the attribute mask holds their bit.
// 0 with the first entry in rec, 3 when the directory part does not exist, 18 when nothing matches.
int FindFirst(std::string_view path, std::uint8_t attrMask, SearchRec& rec);
// The next entry of the search (in name order), or 18 when there is none.
int FindNext(SearchRec& rec);
