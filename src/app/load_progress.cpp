/*
 * Lets a slow load report itself and be stopped: Proceed is asked again and again while reading
 * goes on, and shownPercent_ tells the destructor whether a note is left to clear.
 */
#include "app/load_progress.h"

#include <string>

#include "editor/editor_context.h"
#include "editor/screen_windows.h"
#include "platform/pc/console.h"
#include "platform/pc/keyboard.h"

namespace {

// A load shows its progress once it has taken this long.
constexpr std::uint64_t ShowAfterMs = 500;

}  // namespace

LoadProgress::LoadProgress(EditorContext& ed) : ed_(ed), start_(Con().Milliseconds()) {}

LoadProgress::~LoadProgress() {
  if (shownPercent_ < 0) return;
  ShowStatusNote(ed_, "");
  SelectEditWindow(ed_);
}

bool LoadProgress::Proceed(std::size_t done, std::size_t total) {
  if (stopped_) return false;
  if (Con().Milliseconds() - start_ < ShowAfterMs) return true;
  // A total of zero counts as finished, which avoids dividing by it; 512 of 2048 gives 25.
  const int percent = total == 0 ? 100 : static_cast<int>(done * 100 / total);
  if (percent != shownPercent_) {
    shownPercent_ = percent;
    ShowStatusNote(ed_, "Loading: " + std::to_string(percent) + "%   Esc stops, keeping what is read");
    ShowFrame();
  }
  stopped_ = TakeEscape();
  return !stopped_;
}
