#include "platform/dos/drive_facts.h"

#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "platform/dos/dos_names.h"

namespace {

// File system magic numbers, as statfs reports them.
constexpr long NetworkFileSystems[] = {
    0x6969,                    // NFS
    0x517B,                    // SMB
    static_cast<long>(0xFF534D42),  // CIFS
    static_cast<long>(0xFE534D42),  // SMB2
    0x564C,                    // NCP
    0x73757245,                // Coda
    0x5346414F,                // AFS
    0x01021997,                // 9P
    0x00C36400,                // Ceph
};
constexpr long OpticalFileSystems[] = {0x9660, 0x15013346};  // ISO 9660, UDF
constexpr long MemoryFileSystems[] = {0x01021994, static_cast<long>(0x858458F6)};  // tmpfs, ramfs
constexpr long FatFileSystem = 0x4D44;  // msdos and vfat
constexpr long DiskFileSystems[] = {
    0xEF53,                         // ext2, ext3, ext4
    0x58465342,                     // XFS
    static_cast<long>(0x9123683E),  // Btrfs
    static_cast<long>(0xF2F52010),  // F2FS
    0x3153464A,                     // JFS
    0x52654973,                     // ReiserFS
    0x5346544E,                     // NTFS
    0x2011BAB0,                     // exFAT
    0x482B,                         // HFS+
    0x2FC12FC1,                     // ZFS
    static_cast<long>(0xCA451A4E),  // bcachefs
    0x3434,                         // NILFS
    FatFileSystem,
};

// Block device majors of drives the file system type does not tell.
constexpr unsigned RamDiskMajor = 1;
constexpr unsigned FloppyMajor = 2;
constexpr unsigned ScsiCdromMajor = 11;

template <std::size_t N>
bool OneOf(long magic, const long (&table)[N]) {
  return std::find(std::begin(table), std::end(table), magic) != std::end(table);
}

DriveFacts RealQuery(std::string_view directory) {
  DriveFacts facts;
  std::string host;
  if (ResolveDirectory(directory, host) != 0) return facts;
  if (host.empty()) host = ".";
  struct statfs fs;
  struct stat st;
  if (statfs(host.c_str(), &fs) != 0 || stat(host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return facts;
  long magic = static_cast<long>(fs.f_type);
  unsigned major = ::major(st.st_dev);
  facts.valid = true;
  facts.network = OneOf(magic, NetworkFileSystems);
  facts.cdrom = OneOf(magic, OpticalFileSystems) || major == ScsiCdromMajor;
  facts.ramDisk = OneOf(magic, MemoryFileSystems) || major == RamDiskMajor;
  facts.floppy = major == FloppyMajor;
  facts.fixedDisk = OneOf(magic, DiskFileSystems);
  facts.fat = magic == FatFileSystem;
  // A FAT file system counts its data clusters from number 2.
  if (facts.fat) facts.highestCluster = static_cast<std::uint32_t>(fs.f_blocks + 1);
  std::uint64_t unit = fs.f_frsize ? static_cast<std::uint64_t>(fs.f_frsize) : static_cast<std::uint64_t>(fs.f_bsize);
  facts.freeBytes = static_cast<std::uint64_t>(fs.f_bavail) * unit;
  return facts;
}

DriveQuery query = RealQuery;

}  // namespace

DriveFacts QueryDrive(std::string_view directory) { return query(directory); }

void SetDriveQuery(DriveQuery replacement) { query = replacement ? replacement : RealQuery; }
