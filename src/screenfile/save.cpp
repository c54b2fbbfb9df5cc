#include "screenfile/save.h"

#include <algorithm>
#include <string>

#include "editor/state.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/file_helpers.h"
#include "platform/pc/mouse.h"
#include "screenfile/file_output.h"
#include "screenfile/formats.h"
#include "screenfile/screen_file.h"

namespace {

constexpr std::uint8_t FileNameLength = 55;

// The formats a name without a dot is saved in, one file each (the name and the format's own
// extension), in the order they are written.
constexpr std::string_view NoExtensionFormats[] = {"asc", "ans", "avt"};

// True when none of the files exists yet, or the user allowed overwriting them. The files are
// looked for last written first.
bool MayWrite(const std::vector<SaveTarget>& targets) {
  const bool exists = std::any_of(targets.rbegin(), targets.rend(), [](const SaveTarget& t) { return FileExists(t.file); });
  return !exists || State->Hooks.askYesNo("[ Overwrite File ]", false) == 1;
}

}  // namespace

std::vector<SaveTarget> SaveTargets(const std::string& name) {
  if (name.find('.') != std::string::npos) return {{name, &FormatForExtension(FSplit(name).ext)}};
  std::vector<SaveTarget> targets;
  for (std::string_view formatName : NoExtensionFormats) {
    const ScreenFormat* format = FormatNamed(formatName);
    targets.push_back({name + std::string(format->extensions.front()), format});
  }
  return targets;
}

void SaveScreen() {
  PathParts current = FSplit(State->ScreenFileName.View());
  std::string name = current.dir + current.base;
  if (!State->Hooks.askFileName("FileName: ", true, true, FileNameLength, name)) return;
  const std::vector<SaveTarget> targets = SaveTargets(name);
  if (!MayWrite(targets)) return;
  Rect area;
  if (!State->Hooks.markArea(area)) return;
  const std::uint16_t choice = State->Hooks.actionMenu();
  if (choice == 0) return;
  const auto action = static_cast<SaveAction>(choice);
  HidePointer();
  // Each file on its own: one that fails does not stop the others. The drawing's record, if it
  // has one, goes with it.
  const std::string today = TodaysSauceDate();
  for (const SaveTarget& target : targets)
    SaveFileBytes(target.file, WriteScreen(*target.format, *State->Drawing, area, action, *State->Info, today));
  ShowPointerIfMouse();
}
