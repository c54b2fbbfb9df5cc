// Where a drawing waits to be recovered after the editor ended without saving it: one snapshot
// file per key (what it belongs to) in a directory of the user's own, under a lock so that two
// editors never write the same file, written whole (a temporary file, flushed and renamed over
// it), and from a signal handler with calls that are safe there. The directory is checked once
// and held open: every file is made, read, renamed and removed relative to it, so a directory
// swapped for a link afterwards never receives a snapshot.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

class RecoveryStore {
 public:
  static constexpr int Slots = 8;  // editors at once on one key
  // The largest snapshot a read takes.
  static constexpr std::size_t MaxBytes = 64u << 20;

  // The store of a key in the directory, from the first slot at or after firstSlot that no other
  // editor holds. The directory is made (owner only) when it is missing; one that is a link, not
  // a directory, not the user's or open to others is not used. nullptr, and why, when there is
  // no store.
  static std::unique_ptr<RecoveryStore> Open(const std::string& directory, std::string_view key, int firstSlot,
                                             std::string& why);
  ~RecoveryStore();
  RecoveryStore(const RecoveryStore&) = delete;
  RecoveryStore& operator=(const RecoveryStore&) = delete;

  int Slot() const { return slot_; }
  const std::string& Path() const { return snapshot_; }
  // True when the slot holds a snapshot.
  bool Exists() const;
  // When the snapshot was last written (nanoseconds of the system clock); -1 without one.
  std::int64_t WrittenAt() const;
  // The snapshot's bytes; false when it cannot be read, or is bigger than MaxBytes.
  bool Read(std::string& bytes) const;
  // Makes the bytes the slot's snapshot, whole or not at all; false when that failed.
  bool Write(std::string_view bytes);
  // Removes the snapshot, if there is one.
  void Remove();
  // From a signal handler: the pieces, one after the other, as the slot's snapshot, through the
  // temporary file opened beforehand; only async-signal-safe calls.
  void WriteFromSignal(std::span<const std::string_view> pieces) const;
  // From a signal handler as the program ends: takes the temporary file and the lock file away
  // and gives the slot up, leaving only the snapshot; only async-signal-safe calls.
  void LeaveFromSignal();

 private:
  RecoveryStore() = default;
  // Opens the temporary file the signal path writes to.
  void OpenSignalFile();

  int slot_ = 0;
  int dirFd_ = -1;  // the directory, held open
  int lockFd_ = -1;
  int signalFd_ = -1;
  std::string snapshot_;                   // the snapshot's path, for messages
  std::string snapshotName_, temporaryName_, lockName_;  // the files' names in the directory
};
