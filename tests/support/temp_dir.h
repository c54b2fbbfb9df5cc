// A fresh directory under /tmp for one test's files, removed with everything in it at the end.
#pragma once
#include <string>
#include <string_view>

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The directory's host path, without a trailing separator.
  const std::string& path() const { return path_; }
  // The host path of a name inside it.
  std::string File(std::string_view name) const;
  // Writes the bytes to a file inside it (directories on the way must exist).
  void Write(std::string_view name, std::string_view bytes) const;
  // Creates a directory inside it.
  void MakeDir(std::string_view name) const;
  // Creates nested directories inside it (names of at most 200 characters) so that the host path
  // of the innermost one, with its trailing separator, is exactly length characters long; that
  // path relative to this directory, ending in the separator.
  std::string MakeDeepDir(std::size_t length) const;
  // True when the name exists inside it (exact spelling).
  bool Exists(std::string_view name) const;
  // The bytes of a file inside it ("" when it cannot be read).
  std::string Read(std::string_view name) const;
  // The names directly inside a directory of it (sorted, without "." and "..").
  std::string Listing(std::string_view dir = "") const;

 private:
  std::string path_;
};

// Makes a directory the working directory for one scope and goes back on every way out.
class InDirectory {
 public:
  explicit InDirectory(const std::string& path);
  ~InDirectory();
  InDirectory(const InDirectory&) = delete;
  InDirectory& operator=(const InDirectory&) = delete;

 private:
  std::string before_;
};

// The bytes of any host file ("" when it cannot be read).
std::string ReadHostFile(const std::string& path);
