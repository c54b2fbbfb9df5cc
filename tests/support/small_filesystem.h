// A small file system of its own for a test (a tmpfs of a few pages), so that a full disk is
// real: mounted in a private mount namespace by a child process, which needs no root where the
// system lets users make their own namespaces, and reached through that child's view of the
// files. Where no namespace can be made, there is none and the test skips.
#pragma once
#include <sys/types.h>

#include <cstddef>
#include <string>

class SmallFilesystem {
 public:
  // A file system of about bytes bytes over the directory mountPoint (which must exist); its
  // files are reached under path().
  SmallFilesystem(const std::string& mountPoint, std::size_t bytes);
  ~SmallFilesystem();
  SmallFilesystem(const SmallFilesystem&) = delete;
  SmallFilesystem& operator=(const SmallFilesystem&) = delete;

  // True when it could be made; why not, for the skip message.
  bool ok() const { return ok_; }
  const std::string& why() const { return why_; }
  // The host path of its top directory, as this process reaches it.
  const std::string& path() const { return path_; }
  // Fills what is left of its space with a file of that name.
  void Fill(const std::string& name) const;

 private:
  pid_t holder_ = -1;
  int release_ = -1;  // the holder waits until this pipe closes
  bool ok_ = false;
  std::string why_, path_;
};
