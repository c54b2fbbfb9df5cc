// A load that takes long: after half a second its progress shows on the status line, and Esc
// stops it (what was read stays).
#pragma once
#include <cstddef>
#include <cstdint>

struct EditorContext;

class LoadProgress {
 public:
  explicit LoadProgress(EditorContext& ed);
  // Puts the status line back if the progress was shown.
  ~LoadProgress();
  LoadProgress(const LoadProgress&) = delete;
  LoadProgress& operator=(const LoadProgress&) = delete;

  // Asked as the reading goes on: false once Esc has stopped it (and from then on).
  bool Proceed(std::size_t done, std::size_t total);
  bool Stopped() const { return stopped_; }

 private:
  EditorContext& ed_;
  std::uint64_t start_;
  int shownPercent_ = -1;  // the percentage on the status line; -1 while none is shown
  bool stopped_ = false;
};
