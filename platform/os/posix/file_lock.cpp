/*
 * Holds an exclusive flock on a lock file, created with owner-only access if it is missing, for as
 * long as the object lives.
 */
#include "platform/os/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace velva::os {

FileLock::FileLock(const std::string& path) {
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  // Only interrupted waits are retried; any other failure leaves native_ at -1.
  while (fd >= 0 && flock(fd, LOCK_EX) != 0) {
    if (errno != EINTR) {
      close(fd);
      fd = -1;
    }
  }
  native_ = fd;
}

FileLock::~FileLock() {
  if (native_ >= 0) close(int(native_));  // closing drops the lock
}

}  // namespace velva::os
