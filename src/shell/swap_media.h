// Where the editor's memory image goes while a child program runs: expanded memory, extended
// memory or a swap file, chosen by fixed settings and by what the machine offers, claimed
// before the run and released after it.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/dos/swap_file.h"

// The swap settings. Fixed in this program; tests change them to reach the other branches.
struct SwapSettings {
  bool useEms = true;           // expanded memory may hold the image
  bool quietMemorySwap = true;  // no messages when the image goes to expanded or extended memory
  bool swapOnFloppy = false;    // the swap file may lie on a floppy drive
  bool useXms = false;          // extended memory may hold the image
  bool emsBeforeXms = true;     // when off, expanded memory is skipped whenever extended memory can hold the image
};
extern SwapSettings SwapConfig;

// The medium that holds (or will hold) the image. At most one of the three flags is set.
struct SwapEngineState {
  std::int32_t imageSize = 0;
  bool emsInUse = false;
  bool fileInUse = false;
  bool xmsInUse = false;
  std::uint16_t memoryHandle = 0;      // the EMS handle or the XMS block
  std::uint8_t* pageFrame = nullptr;   // the EMS page frame
  std::unique_ptr<SwapFile> file;      // the swap file
  std::string swapFileName;
};
extern SwapEngineState SwapEngine;

// Whether the engine shows its progress messages; set by every claim.
extern bool SwapMessages;

// The drive codes of DriveKind.
namespace Drive {
constexpr std::uint8_t Floppy360 = 0;      // highest cluster number 355
constexpr std::uint8_t Floppy720 = 1;      // 714 or 1423
constexpr std::uint8_t Floppy1200 = 2;     // 2372
constexpr std::uint8_t Floppy1440 = 3;     // 2848
constexpr std::uint8_t FloppyOther = 4;    // a floppy of any other size
constexpr std::uint8_t FixedDisk = 6;
constexpr std::uint8_t RamDisk = 7;
constexpr std::uint8_t Other = 9;
constexpr std::uint8_t NoDrive = 10;
constexpr std::uint8_t Network = 11;
constexpr std::uint8_t CdRom = 12;
}  // namespace Drive

// Claims a medium for the image from the arena's base up to top; false when none can hold it.
// On success the engine state describes the medium and SwapMessages is set.
bool ClaimSwapStore(const std::uint8_t* top, std::string_view swapFileName);
// Gives the claimed medium back (the swap file is deleted).
void ReleaseSwapStore();
// True when an expanded memory manager is there.
bool EmsPresent();
// The kind of drive that holds a directory ("" for the current one), as a Drive code.
std::uint8_t DriveKind(std::string_view directory);
bool IsFloppyDrive(std::string_view directory);
