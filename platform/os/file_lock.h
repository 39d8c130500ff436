// An exclusive lock between processes, held on a lock file for as long as the
// object lives: the registry store holds it while it reads, changes and
// replaces its file, so two processes changing one store lose nothing.
#pragma once

#include <cstdint>
#include <string>

namespace velva::os {

class FileLock {
 public:
  // Opens (creating, owner read and write only) the lock file at `path` and
  // waits until this process holds the lock. `held()` is false when the file
  // cannot be opened or locked.
  explicit FileLock(const std::string& path);
  ~FileLock();  // releases the lock
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  bool held() const { return native_ >= 0; }

 private:
  intptr_t native_ = -1;  // the lock file's handle while the lock is held
};

}  // namespace velva::os
