#include "screenfile/save.h"

#include <algorithm>
#include <ranges>
#include <string>

#include "area/marking.h"
#include "editor/state.h"
#include "platform/base/document.h"
#include "platform/base/geometry.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/file_helpers.h"
#include "platform/pc/mouse.h"
#include "platform/toolkit/window.h"
#include "popup/menus.h"
#include "popup/prompts.h"
#include "screenfile/file_output.h"
#include "screenfile/formats.h"

namespace {

constexpr std::uint8_t FileNameLength = 55;

// The formats a name without a dot is saved in, one file each (the name and the format's own
// extension), in the order they are written.
constexpr std::string_view NoExtensionFormats[] = {"asc", "ans", "avt"};

// True when none of the files exists yet, or the user allowed overwriting them. The files are
// looked for last written first.
bool MayWrite(const std::vector<SaveTarget>& targets) {
  const bool exists =
      std::ranges::any_of(targets | std::views::reverse, [](const SaveTarget& t) { return FileExists(t.file); });
  return !exists || AskYesNo("[ Overwrite File ]", false) == 1;
}

// The editing window's rows as a drawing for the writers.
Document EditWindowDrawing() {
  const Window& window = *State->EditWindow;
  Document drawing(ViewRows);
  for (int y = 1; y <= ViewRows; ++y) {
    const std::string chars = GetChars(window, DrawingCols, y, 1);
    const std::string attrs = GetAttrs(window, DrawingCols, y, 1);
    for (std::size_t i = 0; i < chars.size() && i < attrs.size(); ++i)
      drawing.Put(static_cast<int>(i) + 1, y,
                  Cell{static_cast<std::uint8_t>(chars[i]), static_cast<std::uint8_t>(attrs[i])});
  }
  return drawing;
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
  if (!AskFileName("FileName: ", true, true, FileNameLength, name)) return;
  const std::vector<SaveTarget> targets = SaveTargets(name);
  if (!MayWrite(targets)) return;
  std::uint8_t x1, y1, x2, y2;
  if (!MarkArea(x1, y1, x2, y2)) return;
  const std::uint16_t choice = ActionMenu();
  if (choice == 0) return;
  const auto action = static_cast<SaveAction>(choice);
  HidePointer();
  State->EditWindow->Select();
  const Document drawing = EditWindowDrawing();
  const Rect area{x1, y1, x2, y2};
  // Each file on its own: one that fails does not stop the others.
  for (const SaveTarget& target : targets) SaveFileBytes(target.file, target.format->writer(drawing, area, action));
  ShowPointerIfMouse();
}
