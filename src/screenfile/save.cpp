#include "screenfile/save.h"

#include <string>

#include "editor/state.h"
#include "platform/dos/dos_path.h"
#include "platform/pc/mouse.h"
#include "platform/dos/file_helpers.h"
#include "screenfile/writers.h"

namespace {

constexpr std::uint8_t FileNameLength = 55;

// The writer each extension chooses, compared exactly as typed.
struct ExtensionWriter {
  std::string_view ext;
  ScreenWriter writer;
};
constexpr ExtensionWriter ExtensionWriters[] = {
    {".AVT", WriteAvatar},
    {".ANS", WriteAnsi},
    {".PAS", WritePascalSource},
    {".INC", WritePascalSource},
};

// The three files a name without a dot stands for, in the order they are written.
constexpr ExtensionWriter AllFormats[] = {
    {".ASC", WritePlainText},
    {".ANS", WriteAnsi},
    {".AVT", WriteAvatar},
};

// The writer for a name with an extension: by the table, plain text for any other.
ScreenWriter WriterFor(std::string_view ext) {
  for (const ExtensionWriter& w : ExtensionWriters)
    if (w.ext == ext) return w.writer;
  return WritePlainText;
}

// True when nothing that the save writes exists yet, or the user allowed overwriting it.
bool MayWrite(const std::string& name, bool noExt) {
  bool exists = noExt ? FileExists(name + ".AVT") || FileExists(name + ".ANS") || FileExists(name + ".ASC")
                      : FileExists(name);
  return !exists || State->Hooks.askYesNo("[ Overwrite File ]", false) == 1;
}

}  // namespace

void SaveScreen() {
  PathParts current = FSplit(State->ScreenFileName.View());
  std::string name = current.dir + current.base;
  if (!State->Hooks.askFileName("FileName: ", true, true, FileNameLength, name)) return;
  const bool noExt = name.find('.') == std::string::npos;
  if (!MayWrite(name, noExt)) return;
  Rect area;
  if (!State->Hooks.markArea(area)) return;
  const auto x1 = static_cast<std::uint8_t>(area.x1), y1 = static_cast<std::uint8_t>(area.y1);
  const auto x2 = static_cast<std::uint8_t>(area.x2), y2 = static_cast<std::uint8_t>(area.y2);
  std::uint16_t action = State->Hooks.actionMenu();
  if (action == 0) return;
  HidePointer();
  if (noExt) {
    for (const ExtensionWriter& w : AllFormats) w.writer(name + std::string(w.ext), x1, y1, x2, y2, action);
  } else {
    WriterFor(FSplit(name).ext)(name, x1, y1, x2, y2, action);
  }
  ShowPointerIfMouse();
}
