// The file that holds the editor's memory image while a child program runs: private to the
// user, never reached through a symbolic link, not inherited by the child, locked against other
// programs, and deleted when it is given back.
#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

class SwapFile {
 public:
  // Creates the file under a DOS name: owner-only (0600), not through a symbolic link,
  // close-on-exec, exclusively locked. A plain file of that name that no other program holds
  // is replaced by the new one; anything else there (a link, a directory, a file another
  // program locks) makes the creation fail. nullptr with the DOS error code on failure.
  static std::unique_ptr<SwapFile> Create(std::string_view name, int& error);
  // Deletes the file (when its name still denotes it) and closes it.
  ~SwapFile();
  SwapFile(const SwapFile&) = delete;
  SwapFile& operator=(const SwapFile&) = delete;

  // Goes back to the start of the file.
  bool Rewind();
  // Writes up to count bytes: the number written before an error (all of them on success).
  std::size_t Write(const void* data, std::size_t count);
  // Reads up to count bytes: fewer at the end of the file or on an error.
  std::size_t Read(void* data, std::size_t count);
  // Commits what was written to the disk; a write error the system deferred shows here.
  bool Commit();
  const std::string& HostPath() const { return hostPath_; }

 private:
  SwapFile(int fd, std::string hostPath) : fd_(fd), hostPath_(std::move(hostPath)) {}
  int fd_;
  std::string hostPath_;
};
