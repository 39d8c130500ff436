/*
 * Fills a buffer from getrandom, looping because each call may return fewer bytes than asked.
 */
#include "platform/os/random_bytes.h"

#include <sys/random.h>

#include <cerrno>

namespace velva::os {

bool FillRandomBytes(void* out, size_t size) {
  auto* bytes = static_cast<unsigned char*>(out);
  size_t got = 0;
  while (got < size) {
    ssize_t r = getrandom(bytes + got, size - got, 0);
    if (r < 0 && errno == EINTR) continue;
    // An error other than EINTR, or a return of 0, gives false.
    if (r <= 0) return false;
    got += static_cast<size_t>(r);
  }
  return true;
}

}  // namespace velva::os
