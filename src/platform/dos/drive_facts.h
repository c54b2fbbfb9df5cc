// What the file system holding a directory is, as far as the swap medium needs to know: the
// kind of drive behind it and the room left on it.
#pragma once
#include <cstdint>
#include <string_view>

struct DriveFacts {
  bool valid = false;      // the directory exists and its file system answered
  bool network = false;    // served over the network (NFS, SMB, ...)
  bool cdrom = false;      // an optical disc (ISO 9660, UDF, a CD-ROM device)
  bool ramDisk = false;    // held in memory (tmpfs, ramfs, a RAM block device)
  bool floppy = false;     // on a floppy disk drive's device
  bool fixedDisk = false;  // a disk file system on a local drive
  bool fat = false;        // a FAT file system
  std::uint32_t highestCluster = 0;  // FAT: the number of its last data cluster
  std::uint64_t freeBytes = 0;       // room for a new file
};

// The facts of the file system that holds a DOS directory name ("" for the current directory).
DriveFacts QueryDrive(std::string_view directory);

// Stands in for the drives the machine has (tests give floppy disks or full drives); nullptr
// puts the real query back.
using DriveQuery = DriveFacts (*)(std::string_view directory);
void SetDriveQuery(DriveQuery query);
