/*
 * Temporary directories and a scoped change of working directory, both undone by destructors, plus
 * file helpers that take names relative to the directory. File turns such a name into a host path,
 * and the other helpers build on it.
 */
#include "support/temp_dir.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

TempDir::TempDir() {
  std::string pattern = "/tmp/velmorTestXXXXXX";
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

InDirectory::InDirectory(const std::string& path) : before_(std::filesystem::current_path().string()) {
  std::filesystem::current_path(path);
}

InDirectory::~InDirectory() {
  std::error_code ec;
  std::filesystem::current_path(before_, ec);
}

std::string TempDir::File(std::string_view name) const { return path_ + "/" + std::string(name); }

void TempDir::Write(std::string_view name, std::string_view bytes) const {
  std::ofstream out(File(name), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void TempDir::MakeDir(std::string_view name) const { mkdir(File(name).c_str(), 0755); }

// Builds the path level by level, with have counting the characters so far, separators included.
// For a 21-character path_ and length 300, have starts at 22; a 200-character name makes it 223
// and a 76-character one makes it 300.
std::string TempDir::MakeDeepDir(std::size_t length) const {
  if (length < path_.size() + 3) throw std::runtime_error("a deep directory needs room for one name");
  std::string relative;
  std::size_t have = path_.size() + 1;  // the separator after this directory
  for (int level = 0; have < length; ++level) {
    // Each name takes its characters and a separator; the last one takes what is left.
    std::size_t room = std::min<std::size_t>(200, length - have - 1);
    // With have 22 and length 224, a 200-character name would leave one character, enough only for
    // a separator. Taking 199 leaves two: a one-letter name and its separator.
    if (length - have - 1 - room == 1) --room;  // never leave room for an empty name
    std::string name = "level" + std::to_string(level);
    // Pads with x but keeps the level's name whole; the next resize cuts it when room is shorter,
    // so "level1" becomes "l" for room 1.
    name.resize(std::max(room, name.size()), 'x');
    name.resize(room);
    relative += name + "/";
    have += room + 1;
    if (mkdir(File(relative).c_str(), 0755) != 0) throw std::runtime_error("mkdir failed at " + std::to_string(have));
  }
  return relative;
}

bool TempDir::Exists(std::string_view name) const {
  // lstat does not follow links, so a dangling symbolic link counts as existing.
  struct stat st;
  return lstat(File(name).c_str(), &st) == 0;
}

std::string TempDir::Read(std::string_view name) const { return ReadHostFile(File(name)); }

std::string TempDir::Listing(std::string_view dir) const {
  std::vector<std::string> names;
  // A directory that cannot be opened gives an empty listing instead of an exception.
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir.empty() ? path_ : File(dir), ec))
    names.push_back(e.path().filename().string());
  // Directory order is unspecified, so sorting makes the result comparable: files b and a give "a
  // b".
  std::sort(names.begin(), names.end());
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : " ") + n;
  return out;
}

std::string ReadHostFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}
