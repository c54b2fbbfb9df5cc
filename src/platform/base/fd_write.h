// Writing to a descriptor with only async-signal-safe calls, so that a signal handler may use it.
#pragma once
#include <cstddef>
#include <string_view>

// Writes all the bytes to fd, retrying after interruptions and waiting while it would block.
// False when the descriptor is gone (a hung-up terminal, a closed pipe).
bool RawWrite(int fd, const char* bytes, std::size_t length);
inline bool WriteAll(int fd, std::string_view bytes) { return RawWrite(fd, bytes.data(), bytes.size()); }
