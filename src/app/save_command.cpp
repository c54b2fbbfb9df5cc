#include "app/save_command.h"

#include <algorithm>
#include <string>

#include "editor/edited_drawing.h"
#include "area/marking.h"
#include "dialog/prompts.h"
#include "editor/editor_context.h"
#include "platform/base/text.h"
#include "popup/menus.h"
#include "platform/dos/dos_files.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/file_helpers.h"
#include "platform/pc/mouse.h"
#include "screenfile/file_output.h"
#include "screenfile/formats.h"
#include "screenfile/row_writer.h"
#include "screenfile/save_targets.h"
#include "screenfile/screen_file.h"

namespace {

constexpr std::uint8_t FileNameLength = 55;

constexpr std::string_view NotSavedHeader = "[ Not Saved ]";
constexpr std::string_view NearestColoursHeader = "[ Nearest Colours? ]";

// True when none of the files exists yet, or the user allowed overwriting them. The files are
// looked for last written first; a link counts as a file, even one that points nowhere.
bool MayWrite(const std::vector<SaveTarget>& targets) {
  const bool exists =
      std::any_of(targets.rbegin(), targets.rend(), [](const SaveTarget& t) { return FileOrLinkExists(t.file); });
  return !exists || AskYesNo("[ Overwrite File ]", false) == 1;
}

// Asks for a file name, starting from the current one's directory and base name; false when the
// user leaves with Esc.
bool AskSaveName(const EditorContext& ed, std::string& name) {
  PathParts current = FSplit(ed.ScreenFileName.View());
  name = current.dir + current.base;
  return AskFileName("FileName: ", false, true, FileNameLength, name);
}

// True when a target's format cannot keep the exact colours the area holds and the user asks for
// the nearest palette colours instead; without them such a format refuses the drawing.
bool AskNearestColours(const EditorContext& ed, const std::vector<SaveTarget>& targets, const Rect& area) {
  const bool someCannot =
      std::any_of(targets.begin(), targets.end(), [](const SaveTarget& t) { return !t.format->KeepsExactColours(); });
  return someCannot && FirstExactCell(*ed.Drawing, area) && AskYesNo(NearestColoursHeader, false) == 1;
}

// Writes every target from the area of the drawing, with the drawing's record if it has one; true
// when every file was written. Each file on its own: one that fails does not stop the others. A
// format that cannot say the drawing writes no file at all (an existing one stays as it was) and
// says which cell it is.
bool WriteTargets(const EditorContext& ed, const std::vector<SaveTarget>& targets, const Rect& area, SaveAction action) {
  const std::string today = TodaysSauceDate();
  const bool nearest = AskNearestColours(ed, targets, area);
  std::string problems;  // one line for each file not written, said once every file was tried
  for (const SaveTarget& target : targets) {
    const WriteResult written = WriteScreen(*target.format, *ed.Drawing, area, action, *ed.Info, today, target.file,
                                            TextColors::Sixteen, nearest);
    if (!written.Ok()) {
      problems += WriteFailureText(*target.format, written) + "\n";
      continue;
    }
    const FileWriteResult result = [&] {
      HiddenPointer hidden;
      return SaveFileBytes(target.file, written.bytes);
    }();
    if (!result.Ok()) problems += "Cannot write " + EscapeControls(target.file) + ": " + DosErrorText(result.error) + "\n";
  }
  if (problems.empty()) return true;
  problems.pop_back();
  ShowNotice(problems, NotSavedHeader);
  return false;
}

// The file a save stands for as the drawing's own: the one written, or of a name's three files
// the ANSI one.
const std::string& MainTarget(const std::vector<SaveTarget>& targets) {
  for (const SaveTarget& t : targets)
    if (t.format == FormatNamed("ans")) return t.file;
  return targets.front().file;
}

}  // namespace

void SaveScreen(EditorContext& ed) {
  std::string name;
  if (!AskSaveName(ed, name)) return;
  const std::vector<SaveTarget> targets = SaveTargets(name);
  if (!MayWrite(targets)) return;
  Rect area;
  if (!MarkArea(ed, area)) return;
  const std::uint16_t choice = ActionMenu();
  if (choice == 0) return;
  const auto action = static_cast<SaveAction>(choice);
  // An area that holds the whole drawing saves it: the files are then the drawing's own.
  const Rect extent = DrawingExtent(*ed.Drawing);
  const bool whole = area.Within(extent) == extent;
  if (WriteTargets(ed, targets, area, action) && whole) NoteDrawingIsFile(*ed.Edited, MainTarget(targets));
}

void QuickSave(EditorContext& ed) {
  const std::string file = ed.Edited->file;
  std::vector<SaveTarget> targets;
  if (!file.empty()) {
    targets.push_back({file, &FormatForName(file)});
  } else {
    std::string name;
    if (!AskSaveName(ed, name)) return;
    targets = SaveTargets(name);
    if (!MayWrite(targets)) return;
  }
  if (WriteTargets(ed, targets, DrawingExtent(*ed.Drawing), SaveAction::None)) NoteDrawingIsFile(*ed.Edited, MainTarget(targets));
}
