// How the program's DOS names (code page 437 bytes) find their files on the host (UTF-8 names):
// every component is looked up without regard to letter case, as on a FAT drive, an entry
// spelled exactly as asked winning over one that differs only in case.
#pragma once
#include <functional>
#include <string>
#include <string_view>

// The host spelling of a name (UTF-8); false when it holds a byte no host name can (0).
bool HostSpelling(std::string_view name, std::string& host);
// The program's spelling of a host name; false when the name has no exact CP437 form (such an
// entry cannot be named from the program and is left out of searches).
bool ProgramSpelling(std::string_view host, std::string& name);

// Resolves the directory part of a name (as JustPathName gives it: "" or ending in the
// separator) to a host directory ("" for the current directory, else ending in "/").
// 0, or DOS error 3 when a component is missing, not a directory or not a valid name.
int ResolveDirectory(std::string_view dir, std::string& hostDir);
// The host entry of the host directory that the file name denotes: the exact spelling when it
// exists, else the first (in host byte order) that differs only in case. 0, or 2 when none.
int FindEntry(const std::string& hostDir, std::string_view fileName, std::string& hostEntry);
// Calls visit(host name, program name) for every entry of the host directory that the program
// can name, "." and ".." included; false when the directory cannot be read.
bool ListDirectory(const std::string& hostDir,
                   const std::function<void(const std::string& host, const std::string& name)>& visit);
// The host device a DOS device name stands for: NUL is /dev/null, CON is /dev/tty.
bool DosDevice(std::string_view fileName, std::string& hostDevice);

enum class NameUse { Open, Create };
// The host path of a name. For Open the file must exist (2 when it does not); for Create a
// missing file is spelled as given. A device name gives its device. 3 for a missing directory
// or a name with wildcards or byte 0.
int ResolveName(std::string_view name, NameUse use, std::string& hostPath);
