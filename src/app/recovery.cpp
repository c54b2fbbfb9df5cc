#include "app/recovery.h"

#include <csignal>
#include <cstdio>
#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

#include "editor/drawing_snapshot.h"
#include "editor/edited_drawing.h"
#include "editor/screen_windows.h"
#include "editor/editor_context.h"
#include "platform/base/text.h"
#include "platform/base/process_signals.h"
#include "platform/host/host_files.h"
#include "platform/dos/dos_path.h"
#include "platform/host/recovery_store.h"
#include "platform/pc/keyboard.h"
#include "dialog/prompts.h"

namespace {

// Input quiet this long lets a snapshot be written.
constexpr unsigned QuietMs = 2000;
constexpr std::string_view OfferHeader = "[ Recover Drawing ]";
constexpr std::string_view RefusedHeader = "[ Not Recovered ]";
static_assert(sizeof(Cell) == 9, "the snapshot's cells are the drawing's cells as they lie in memory");

struct Keeping {
  // The drawing kept, on the program's heap: the signal path reads it, never the context, whose
  // memory may be swapped out.
  const EditedDrawing* drawing = nullptr;
  std::unique_ptr<RecoveryStore> store;
  std::string directory;  // the working directory at start-up
  std::string file;       // the file the store is for
  std::string prefix;     // the snapshot's head up to the cursor and the rows
  std::string info;       // the drawing's info block, as last published
  ScreenInfo infoOf;      // the info that block was made of
  std::uint64_t writtenMark = 0;
  bool written = false;   // a snapshot of the drawing at writtenMark is in the store
};
Keeping keeping;

// What the signal path writes, brought up to date after every command.
volatile std::sig_atomic_t published = 0;  // the rest may be read
volatile std::sig_atomic_t publishedChanged = 0, publishedX = 1, publishedY = 1, publishedRows = 0,
                           publishedCols = DefaultDrawingCols;

// The key of a directory and a file: a hash of both, in hexadecimal.
std::string KeyOf(const std::string& directory, const std::string& file) {
  const std::string_view parts[] = {directory, std::string_view("\0", 1), file};
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(SnapshotChecksum(parts)));
  return hex;
}

// Little-endian bytes of a number, for the signal path. Async-signal-safe.
void PutNumber(char* out, std::uint32_t n) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<char>((n >> (8 * i)) & 0xFF);
}

// From a signal that ends the program: the drawing as the last command left it, as the snapshot.
// Only async-signal-safe calls.
void WriteSnapshotFromSignal() {
  const EditedDrawing* e = keeping.drawing;
  if (!published || !publishedChanged || !keeping.store || !e) return;
  char numbers[SnapshotHeadNumbers];
  PutNumber(numbers, static_cast<std::uint32_t>(publishedX));
  PutNumber(numbers + 4, static_cast<std::uint32_t>(publishedY));
  PutNumber(numbers + 8, static_cast<std::uint32_t>(publishedRows));
  PutNumber(numbers + 12, static_cast<std::uint32_t>(publishedCols));
  const char* cells = reinterpret_cast<const char*>(e->history.StoredCells());
  const std::size_t cellCount = static_cast<std::size_t>(publishedRows) * static_cast<std::size_t>(publishedCols);
  const std::string_view body[] = {keeping.prefix, std::string_view(numbers, SnapshotHeadNumbers),
                                   std::string_view(cells, cellCount * sizeof(Cell)),
                                   keeping.info};
  char sum[8];
  ChecksumBytes(SnapshotChecksum(body), sum);
  const std::string_view pieces[] = {body[0], body[1], body[2], body[3], std::string_view(sum, 8)};
  keeping.store->WriteFromSignal(pieces);
}

// The ending signal's hook: the snapshot, if the drawing needs one, and nothing else left behind.
// Only async-signal-safe calls.
void WriteOnEndingSignal(int) {
  WriteSnapshotFromSignal();
  if (keeping.store) keeping.store->LeaveFromSignal();
}

// The drawing as it stands now, as a snapshot.
DrawingSnapshot SnapshotNow() {
  const EditedDrawing& e = *keeping.drawing;
  DrawingSnapshot s;
  s.directory = keeping.directory;
  s.file = keeping.file;
  s.cursorX = e.view.CursorX();
  s.cursorY = e.view.CursorY();
  s.rows = e.doc.Rows();
  s.cols = e.doc.Cols();
  s.cells = e.doc.Read(e.doc.Bounds());
  s.info = e.info;
  return s;
}

// Whether a snapshot is due: the drawing has changes not saved that are not in the store yet.
bool SnapshotWanted() {
  const EditedDrawing* e = keeping.drawing;
  return keeping.store && e && e->history.Mark() != e->savedMark &&
         (!keeping.written || keeping.writtenMark != e->history.Mark());
}

// Writes the snapshot after a quiet spell; a snapshot that cannot be written is tried again only
// after the next change.
void WriteSnapshot() {
  keeping.store->Write(EncodeSnapshot(SnapshotNow()));
  keeping.written = true;
  keeping.writtenMark = keeping.drawing->history.Mark();
}

// The snapshot's head up to its numbers, for the drawing's file: what the signal path writes first.
void MakePrefix(const std::string& file) {
  const std::string head = SnapshotHead(keeping.directory, file, 0, 0, 0, 0);
  keeping.prefix = head.substr(0, head.size() - SnapshotHeadNumbers);
}

// The store for the drawing's file, from the first free slot on that holds no snapshot of
// another run (a snapshot found later is not offered: that happens only at start-up).
void OpenStoreFor(const std::string& file) {
  published = 0;
  keeping.store.reset();
  keeping.file = file;
  keeping.written = false;
  const std::string dir = RecoveryDirectory();
  if (dir.empty()) return;
  std::string why;
  for (int slot = 0; slot < RecoveryStore::Slots; ++slot) {
    keeping.store = RecoveryStore::Open(dir, KeyOf(keeping.directory, file), slot, why);
    if (!keeping.store || !keeping.store->Exists()) break;
    slot = keeping.store->Slot();
    keeping.store.reset();
  }
  MakePrefix(file);
}

// Brings what the signal path writes up to date.
void Publish(const EditorContext& ed) {
  published = 0;
  publishedChanged = DrawingChanged(*ed.Edited);
  publishedX = ed.View->CursorX();
  publishedY = ed.View->CursorY();
  publishedRows = ed.Edited->history.StoredRows();
  publishedCols = ed.Edited->history.StoredCols();
  if (keeping.info.empty() || keeping.infoOf != *ed.Info) {  // rarely: the record or mode changed
    keeping.infoOf = *ed.Info;
    keeping.info = InfoBlock(keeping.infoOf);
  }
  published = keeping.store != nullptr;
}

// Puts a snapshot's drawing back in place of the one loaded, as a change of its own (so that
// undo gives the file's drawing back, and the drawing shows as not saved).
void PutBack(EditorContext& ed, const DrawingSnapshot& s) {
  EditedDrawing& e = *ed.Edited;
  const CursorAt before{ed.View->CursorX(), ed.View->CursorY()};
  e.doc.Replace(s.cols, s.rows, s.cells);
  e.info = s.info;
  ed.View->ShowFrom(s.cursorY - ed.View->Height() + 1, s.cursorX, s.cursorY);
  e.history.Record(e.doc, e.info, before, {s.cursorX, s.cursorY}, false);
  ShowColorSample(ed);
  ShowFileName(ed);
  ShowPosition(ed);
  SelectEditWindow(ed);
}

// Every slot of the file's key that no other editor holds: those holding a snapshot into kept,
// newest first; the first one without a snapshot is returned (nullptr when there is none).
std::unique_ptr<RecoveryStore> TakeSlots(const std::string& file, std::vector<std::unique_ptr<RecoveryStore>>& kept) {
  std::unique_ptr<RecoveryStore> free;
  const std::string dir = RecoveryDirectory();
  std::string why;
  for (int slot = 0; !dir.empty() && slot < RecoveryStore::Slots; ++slot) {
    std::unique_ptr<RecoveryStore> store = RecoveryStore::Open(dir, KeyOf(keeping.directory, file), slot, why);
    if (!store) break;
    slot = store->Slot();
    if (store->Exists()) kept.push_back(std::move(store));
    else if (!free) free = std::move(store);
  }
  std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a->WrittenAt() > b->WrittenAt(); });
  return free;
}

// Offers each kept snapshot of the file in turn: Yes puts its drawing back (as a change of its
// own), No removes it; one that cannot be read, or is another's, is left where it is with a
// notice. The store of the last drawing put back, which becomes this editor's (the others put
// back are removed: their drawings are in the history now), or else that of the first one
// removed; nullptr when there is neither.
std::unique_ptr<RecoveryStore> OfferSnapshots(EditorContext& ed, const std::string& file,
                                              std::vector<std::unique_ptr<RecoveryStore>>& kept) {
  std::unique_ptr<RecoveryStore> taken, emptied;
  for (std::unique_ptr<RecoveryStore>& store : kept) {
    std::string bytes, why;
    DrawingSnapshot s;
    const bool read = store->Read(bytes);
    if (read && DecodeSnapshot(bytes, s, why) && s.directory == keeping.directory && s.file == file) {
      if (AskYesNo(OfferHeader, true) == 1) {
        PutBack(ed, s);
        if (taken) taken->Remove();
        taken = std::move(store);
      } else {
        store->Remove();
        if (!emptied) emptied = std::move(store);
      }
      continue;
    }
    if (read && why.empty()) why = "it is another directory's or file's";
    ShowNotice("The drawing kept in " + EscapeControls(store->Path()) + " is " + (read ? why : "unreadable") +
                   ": it was not recovered and is left where it is.",
               RefusedHeader);
  }
  return taken ? std::move(taken) : std::move(emptied);
}

}  // namespace

std::string RecoveryDirectory() {
  const std::string state = UserDirectory("XDG_STATE_HOME", ".local/state");
  return state.empty() ? "" : state + "/velmor";
}

void StartRecovery(EditorContext& ed) {
  published = 0;
  keeping = Keeping{};  // an earlier run's store, if one never ended, is given up first
  keeping.drawing = ed.Edited;
  keeping.directory = CurrentDirectory();
  const std::string file = ed.Edited->file;
  keeping.file = file;
  std::vector<std::unique_ptr<RecoveryStore>> kept;
  std::unique_ptr<RecoveryStore> free = TakeSlots(file, kept);
  keeping.store = OfferSnapshots(ed, file, kept);
  if (!keeping.store) keeping.store = std::move(free);
  MakePrefix(file);
  Publish(ed);
  AddEndingHook(WriteOnEndingSignal);
  SetIdleWork(QuietMs, SnapshotWanted, WriteSnapshot);
}

void RecoveryAfterCommand(EditorContext& ed) {
  if (ed.Edited->file != keeping.file) {
    if (keeping.store) keeping.store->Remove();
    OpenStoreFor(ed.Edited->file);
  }
  if (keeping.store && !DrawingChanged(*ed.Edited) && keeping.store->Exists()) {
    keeping.store->Remove();
    keeping.written = false;
  }
  Publish(ed);
}

void KeepDrawingForRecovery() {
  if (keeping.drawing && SnapshotWanted()) WriteSnapshot();
  // The drawing goes with the program: the signal path has nothing to write any more.
  published = 0;
  keeping.drawing = nullptr;
}

void HoldRecovery() { published = 0; }

void ForgetDrawing(const EditedDrawing& drawing) {
  if (keeping.drawing != &drawing) return;
  published = 0;
  keeping.drawing = nullptr;
}

void EndRecovery() {
  SetIdleWork(0, nullptr, nullptr);
  RemoveEndingHook(WriteOnEndingSignal);
  published = 0;
  if (keeping.store) keeping.store->Remove();
  keeping = Keeping{};
}
