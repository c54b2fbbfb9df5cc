#include "shell/swap_engine.h"

#include <algorithm>
#include <cstring>

#include "platform/pc/arena.h"
#include "platform/dos/child_process.h"
#include "platform/pc/console.h"
#include "platform/pc/memory_managers.h"
#include "shell/swap_media.h"

namespace {

// The progress messages, written to standard error as they stand.
constexpr std::string_view SwappingOut = "Swapping out...";
constexpr std::string_view SwappedOut = "\r               \r";
constexpr std::string_view SwappingIn = "\r\nSwapping in...";
constexpr std::string_view SwappedIn = "\r              \r";

// The largest piece of the image moved to or from the swap file at once.
constexpr std::size_t FilePiece = 32768;

// What the run needs while the arena, and with it the program's state, is out: copied before
// the image goes.
struct Resident {
  std::uint8_t* boundary;
  std::size_t imageSize;
  std::uint16_t memoryHandle;
  std::uint8_t* pageFrame;
  SwapFile* file;
  bool ems, xms;
  bool emsUsed = false, xmsUsed = false;
};

// Gives the medium back on every way out of SwapExec.
struct ClaimedStore {
  ~ClaimedStore() { ReleaseSwapStore(); }
};

// The image is incomplete: the program cannot go on.
[[noreturn]] void ImageLost() {
  ArenaDiscard();
  Halt(1);
}

// The length of an XMS move: the image rounded up to an even count.
std::uint32_t EvenLength(std::size_t size) { return static_cast<std::uint32_t>((size + 1) & ~std::size_t{1}); }

// Copies the image into the handle's logical pages, one page at a time through physical page 0.
bool WriteToExpandedMemory(Resident& r) {
  ExpandedMemory* ems = ExpandedMemoryManager();
  ems->SavePageMap(r.memoryHandle);
  for (std::size_t done = 0, page = 0; done < r.imageSize; done += EmsPageSize, ++page) {
    if (ems->MapPage(r.memoryHandle, 0, static_cast<std::uint16_t>(page)) != 0) {
      ems->RestorePageMap(r.memoryHandle);
      return false;
    }
    std::memcpy(r.pageFrame, r.boundary + done, std::min(EmsPageSize, r.imageSize - done));
  }
  r.emsUsed = true;
  return true;
}

// Copies the logical pages back into the image and gives the frame its earlier mapping.
bool ReadFromExpandedMemory(const Resident& r) {
  ExpandedMemory* ems = ExpandedMemoryManager();
  for (std::size_t done = 0, page = 0; done < r.imageSize; done += EmsPageSize, ++page) {
    if (ems->MapPage(r.memoryHandle, 0, static_cast<std::uint16_t>(page)) != 0) return false;
    std::memcpy(r.boundary + done, r.pageFrame, std::min(EmsPageSize, r.imageSize - done));
  }
  ems->RestorePageMap(r.memoryHandle);
  return true;
}

// One move between the image and the XMS block, in either direction.
bool MoveExtendedMemory(const Resident& r, bool out) {
  XmsMove move;
  move.length = EvenLength(r.imageSize);
  std::uintptr_t image = reinterpret_cast<std::uintptr_t>(r.boundary);
  move.sourceHandle = out ? 0 : r.memoryHandle;
  move.sourceOffset = out ? image : 0;
  move.destHandle = out ? r.memoryHandle : 0;
  move.destOffset = out ? 0 : image;
  return XmsDriver()->Move(move) == 0;
}

// Writes the image to the swap file in pieces and commits it to the disk.
bool WriteToFile(const Resident& r) {
  if (!r.file->Rewind()) return false;
  for (std::size_t done = 0; done < r.imageSize; done += FilePiece) {
    std::size_t n = std::min(FilePiece, r.imageSize - done);
    if (r.file->Write(r.boundary + done, n) != n) return false;
  }
  return r.file->Commit();
}

// Reads the image back from the swap file; a short read is a failure.
bool ReadFromFile(const Resident& r) {
  if (!r.file->Rewind()) return false;
  for (std::size_t done = 0; done < r.imageSize; done += FilePiece) {
    std::size_t n = std::min(FilePiece, r.imageSize - done);
    if (r.file->Read(r.boundary + done, n) != n) return false;
  }
  return true;
}

// Moves the image out to the claimed medium.
bool WriteImageOut(Resident& r) {
  if (r.ems) return WriteToExpandedMemory(r);
  if (r.xms) return (r.xmsUsed = MoveExtendedMemory(r, true));
  if (r.file) return WriteToFile(r);
  return false;
}

// Brings the image back from the medium it went to.
bool ReadImageBack(const Resident& r) {
  if (r.emsUsed) return ReadFromExpandedMemory(r);
  if (r.xmsUsed) return MoveExtendedMemory(r, false);
  return ReadFromFile(r);
}

// Writes a progress message when the claimed medium wants them.
void Progress(std::string_view message) {
  if (SwapMessages) WriteStandardError(message);
}

// Moves the image out, runs the child with the arena given back, and brings the image back.
// From the first step on it uses only what it copied: the arena is out of reach while the child
// runs.
std::int16_t SwapRunResident(const ChildCommand& command) {
  Resident r{ArenaBase(),         static_cast<std::size_t>(SwapEngine.imageSize),
             SwapEngine.memoryHandle, SwapEngine.pageFrame,
             SwapEngine.fileInUse ? SwapEngine.file.get() : nullptr,
             SwapEngine.emsInUse, SwapEngine.xmsInUse};
  std::int16_t result = SwapOutFailed;
  InterruptKeysIgnored interruptKeys;
  Con().SuspendForChild();
  Progress(SwappingOut);
  if (!WriteImageOut(r)) {
    Progress(SwappedIn);
    Con().ResumeAfterChild();
    return result;
  }
  Progress(SwappedOut);
  if (ArenaGiveBack()) result = static_cast<std::int16_t>(RunChildProgram(command.path, command.args));
  if (!ArenaTakeBack()) ImageLost();
  if (SwapMessages) {
    Con().SaveTerminalCursor();
    WriteStandardError(SwappingIn);
  }
  if (!ReadImageBack(r)) ImageLost();
  if (SwapMessages) {
    WriteStandardError(SwappedIn);
    Con().RestoreTerminalCursor();
  }
  Con().ResumeAfterChild();
  return result;
}

// The memory a child can expect, in KB: the arena's paragraphs less the resident part's.
std::uint16_t ExpectedFreeKb() {
  std::int64_t paragraphs = static_cast<std::int64_t>(ArenaSize() >> 4) - 1;
  return static_cast<std::uint16_t>(std::clamp<std::int64_t>((paragraphs - 240) >> 6, 0, 0xFFFF));
}

// The words of a text, split at blanks.
std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    std::size_t start = i;
    while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
    if (i > start) words.emplace_back(text.substr(start, i - start));
  }
  return words;
}

}  // namespace

std::string CommandInterpreter() {
  std::string comspec = EnvironmentValue("COMSPEC");
  return comspec.empty() ? EnvironmentValue("SHELL") : comspec;
}

ChildCommand ChildCommandFor(std::string_view commandLine, bool useInterpreter) {
  ChildCommand command;
  if (useInterpreter || commandLine.empty()) {
    command.path = CommandInterpreter();
    if (!commandLine.empty()) command.args = {"-c", std::string(commandLine)};
    return command;
  }
  std::size_t space = commandLine.find(' ');
  command.path = std::string(commandLine.substr(0, space));
  if (space != std::string_view::npos) command.args = Words(commandLine.substr(space));
  return command;
}

std::int16_t SwapExec(std::string_view commandLine, bool useInterpreter, const SwapNotify& notify,
                      std::string_view swapFileName) {
  std::string line(commandLine);
  if (!ClaimSwapStore(ArenaBase() + ArenaHeapTop(), swapFileName)) return NoSwapStore;
  ClaimedStore claimed;
  ChildCommand command = ChildCommandFor(line, useInterpreter);
  if (notify) notify(0, 0);
  if (line.empty() && notify) notify(1, ExpectedFreeKb());
  std::int16_t result = SwapRunResident(command);
  ArenaResetAboveHeapTop(static_cast<std::size_t>(SwapEngine.imageSize));
  if (notify) {
    if (!line.empty() || result != 0) notify(2, 0);
    notify(3, 0);
  }
  return result;
}
