/*
 * Takes DOS-style names apart, completes them and compares them as text. Only CurrentDirectory
 * asks the system; FullPath builds on it for relative names, and FExpand capitalizes that result.
 * The splitting functions cut at the last separator first and look for a dot only in the file
 * name, so dots in directory names have no effect. SameDosName supplies the comparison for the
 * wildcard match.
 */
#include "platform/dos/dos_path.h"

#include <unistd.h>

#include <utility>
#include <vector>

#include "platform/base/cp437.h"
#include "platform/base/text.h"

std::string CurrentDirectory() {
  std::vector<char> buf(4096);
  // Any failure is retried with a doubled buffer, up to a last try at 2 MiB; after that the root
  // stands in for the directory.
  while (!getcwd(buf.data(), buf.size())) {
    if (buf.size() > (1u << 20)) return "/";
    buf.resize(buf.size() * 2);
  }
  return Utf8ToCp437(buf.data());
}

std::string FExpand(std::string_view name) { return UpperCase(FullPath(name)); }

// Works on the text alone, so a ".." after a link removes the link's name rather than going to the
// parent of its target. In /home, "a/../b/" gives "/home/b/", and an empty name gives "/home".
std::string FullPath(std::string_view name) {
  std::string full = !name.empty() && name[0] == DirSeparator ? std::string(name)
                                                               : AddBackslash(CurrentDirectory()) + std::string(name);
  std::vector<std::string> parts;
  std::size_t i = 0;
  // The bound includes full.size() because a trailing separator leaves i there; the empty part
  // this yields is skipped.
  while (i <= full.size()) {
    std::size_t j = full.find(DirSeparator, i);
    if (j == std::string::npos) j = full.size();
    std::string part = full.substr(i, j - i);
    if (part == "..") {
      // A ".." at the root has nothing to remove and is ignored.
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    i = j + 1;
  }
  std::string out;
  for (const auto& p : parts) out += DirSeparator + p;
  // Splitting lost the trailing separator, so the name as given decides whether it is put back;
  // "." and ".." count as directories too.
  bool endsInDir = !name.empty() && (name.back() == DirSeparator || name == "." || name == ".." ||
                                     name.ends_with("/.") || name.ends_with("/.."));
  if (out.empty()) out = DirSeparator;
  else if (endsInDir) out += DirSeparator;
  return out;
}

std::string JustPathName(std::string_view name) {
  std::size_t p = name.rfind(DirSeparator);
  return p == std::string_view::npos ? std::string() : std::string(name.substr(0, p + 1));
}

std::string JustFileName(std::string_view name) {
  std::size_t p = name.rfind(DirSeparator);
  return std::string(p == std::string_view::npos ? name : name.substr(p + 1));
}

// A dot anywhere in the file name is enough, so "NAME." counts although JustExtension returns ""
// for it.
bool HasExtension(std::string_view name) { return JustFileName(name).find('.') != std::string::npos; }

std::string JustExtension(std::string_view name) {
  std::string file = JustFileName(name);
  std::size_t dot = file.rfind('.');
  return dot == std::string::npos ? std::string() : file.substr(dot + 1);
}

// Only the last extension goes: "d.x/a.b.c" becomes "d.x/a.b".
std::string ForceNoExtension(std::string_view name) {
  std::string file = JustFileName(name);
  std::size_t dot = file.rfind('.');
  std::string dir = JustPathName(name);
  return dot == std::string::npos ? dir + file : dir + file.substr(0, dot);
}

PathParts FSplit(std::string_view name) {
  PathParts parts;
  parts.dir = JustPathName(name);
  std::string file = JustFileName(name);
  std::size_t dot = file.rfind('.');
  // Without a dot, substr up to npos takes the whole file name. The extension keeps its dot, so
  // dir, base and ext joined give the name back.
  parts.base = file.substr(0, dot);
  if (dot != std::string::npos) parts.ext = file.substr(dot);
  return parts;
}

bool SameDosName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // The casts keep bytes from 0x80 up from turning negative where char is signed.
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Cp437UpperCase(static_cast<std::uint8_t>(a[i])) != Cp437UpperCase(static_cast<std::uint8_t>(b[i])))
      return false;
  return true;
}

namespace {

// One half (base or extension) of a name against the same half of a pattern.
bool MatchesWildcardPart(std::string_view pattern, std::string_view name) {
  std::size_t j = 0;
  for (char p : pattern) {
    // A star accepts the rest of this half and ends the test, so "A*Z" matches "AB".
    if (p == '*') return true;
    if (p == '?') {
      if (j < name.size()) ++j;
      continue;
    }
    if (j >= name.size() || !SameDosName(name.substr(j, 1), std::string_view(&p, 1))) return false;
    ++j;
  }
  return j == name.size();
}

// The part before the last dot and the part after it ("" when there is no dot).
std::pair<std::string_view, std::string_view> SplitAtLastDot(std::string_view s) {
  std::size_t dot = s.rfind('.');
  if (dot == std::string_view::npos) return {s, {}};
  return {s.substr(0, dot), s.substr(dot + 1)};
}

}  // namespace

// The halves are matched separately and a missing extension is empty, so "*.*" matches "README",
// but "*" does not match "A.TXT".
bool MatchesWildcard(std::string_view pattern, std::string_view name) {
  auto [patternBase, patternExt] = SplitAtLastDot(pattern);
  auto [nameBase, nameExt] = SplitAtLastDot(name);
  return MatchesWildcardPart(patternBase, nameBase) && MatchesWildcardPart(patternExt, nameExt);
}

bool HasWildcard(std::string_view name) { return name.find_first_of("?*") != std::string_view::npos; }
