#include "shell/swap_media.h"

#include "platform/pc/arena.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/drive_facts.h"
#include "platform/pc/memory_managers.h"

SwapSettings SwapConfig;
SwapEngineState SwapEngine;
bool SwapMessages = true;

namespace {

// Units of the image rounded up: EMS pages and XMS kilobytes.
std::uint16_t EmsPagesFor(std::int32_t size) {
  return static_cast<std::uint16_t>((size + EmsPageSize - 1) / EmsPageSize);
}
std::uint16_t XmsKbFor(std::int32_t size) { return static_cast<std::uint16_t>((size + 1023) / 1024); }

// True when extended memory is to be preferred because its largest free block holds the image.
bool XmsFits(std::int32_t size) {
  ExtendedMemory* xms = XmsDriver();
  if (SwapConfig.emsBeforeXms || !xms) return false;
  std::uint16_t largest = 0, total = 0;
  return xms->QueryFree(largest, total) == 0 && largest >= XmsKbFor(size);
}

// Expanded memory: the page frame and enough pages for the image.
bool ClaimExpandedMemory(std::int32_t size) {
  if (!SwapConfig.useEms || !EmsPresent() || XmsFits(size)) return false;
  ExpandedMemory* ems = ExpandedMemoryManager();
  std::uint8_t* frame = nullptr;
  if (ems->GetPageFrame(frame) != 0 || !frame) return false;
  std::uint16_t handle = 0;
  if (ems->AllocatePages(EmsPagesFor(size), handle) != 0) return false;
  SwapEngine.pageFrame = frame;
  SwapEngine.memoryHandle = handle;
  SwapEngine.emsInUse = true;
  SwapMessages = !SwapConfig.quietMemorySwap;
  return true;
}

// Extended memory: one block that holds the image.
bool ClaimExtendedMemory(std::int32_t size) {
  ExtendedMemory* xms = XmsDriver();
  if (!SwapConfig.useXms || !xms) return false;
  std::uint16_t handle = 0;
  if (xms->Allocate(XmsKbFor(size), handle) != 0) return false;
  SwapEngine.memoryHandle = handle;
  SwapEngine.xmsInUse = true;
  SwapMessages = !SwapConfig.quietMemorySwap;
  return true;
}

// The swap file, on a drive that is allowed and has more room than the image needs.
bool ClaimSwapFile(std::int32_t size, std::string_view name) {
  if (name.empty()) return false;
  SwapEngine.swapFileName = std::string(name);
  std::string directory = JustPathName(name);
  if (!SwapConfig.swapOnFloppy && IsFloppyDrive(directory)) return false;
  DriveFacts drive = QueryDrive(directory);
  if (!drive.valid || drive.freeBytes <= static_cast<std::uint64_t>(size)) return false;
  int error = 0;
  SwapEngine.file = SwapFile::Create(name, error);
  if (!SwapEngine.file) return false;
  SwapEngine.fileInUse = true;
  SwapMessages = true;
  return true;
}

// The floppy code of a drive with this highest cluster number.
std::uint8_t FloppyKind(std::uint32_t highestCluster) {
  switch (highestCluster) {
    case 355: return Drive::Floppy360;
    case 714:
    case 1423: return Drive::Floppy720;
    case 2372: return Drive::Floppy1200;
    case 2848: return Drive::Floppy1440;
    default: return Drive::FloppyOther;
  }
}

// True for the cluster counts of the FAT floppy formats.
bool FloppyGeometry(std::uint32_t highestCluster) { return FloppyKind(highestCluster) != Drive::FloppyOther; }

}  // namespace

bool ClaimSwapStore(const std::uint8_t* top, std::string_view swapFileName) {
  if (SwapEngine.emsInUse || SwapEngine.fileInUse || SwapEngine.xmsInUse) return false;
  const std::uint8_t* boundary = ArenaBase();
  std::int64_t size = boundary && top ? top - boundary : 0;
  if (size <= 0) return false;
  SwapEngine.imageSize = static_cast<std::int32_t>(size);
  return ClaimExpandedMemory(SwapEngine.imageSize) || ClaimExtendedMemory(SwapEngine.imageSize) ||
         ClaimSwapFile(SwapEngine.imageSize, swapFileName);
}

void ReleaseSwapStore() {
  if (SwapEngine.emsInUse) {
    if (ExpandedMemory* ems = ExpandedMemoryManager()) ems->DeallocatePages(SwapEngine.memoryHandle);
    SwapEngine.emsInUse = false;
  } else if (SwapEngine.xmsInUse) {
    ExtendedMemory* xms = XmsDriver();
    if (xms && xms->Free(SwapEngine.memoryHandle) == 0) SwapEngine.xmsInUse = false;
  } else if (SwapEngine.fileInUse) {
    SwapEngine.file.reset();
    SwapEngine.fileInUse = false;
  }
}

bool EmsPresent() { return ExpandedMemoryManager() != nullptr; }

std::uint8_t DriveKind(std::string_view directory) {
  DriveFacts drive = QueryDrive(directory);
  if (!drive.valid) return Drive::NoDrive;
  if (drive.network) return Drive::Network;
  if (drive.cdrom) return Drive::CdRom;
  if (drive.ramDisk) return Drive::RamDisk;
  if (drive.floppy || (drive.fat && FloppyGeometry(drive.highestCluster))) return FloppyKind(drive.highestCluster);
  if (drive.fixedDisk) return Drive::FixedDisk;
  return Drive::Other;
}

bool IsFloppyDrive(std::string_view directory) { return DriveKind(directory) <= Drive::FloppyOther; }
