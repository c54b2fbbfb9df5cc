/*
 * Loops over write(), moving past whatever part each call accepted and polling for up to 100 ms at
 * a time while the descriptor would block.
 */
#include "platform/base/fd_write.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

bool RawWrite(int fd, const char* bytes, std::size_t length) {
  while (length > 0) {
    ssize_t n = write(fd, bytes, length);
    if (n > 0) {
      bytes += n;
      length -= static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EAGAIN) {
      pollfd p{fd, POLLOUT, 0};
      poll(&p, 1, 100);
    } else if (!(n < 0 && errno == EINTR)) {
      return false;
    }
  }
  return true;
}
