// Named mutexes between processes: a lock file in $XDG_RUNTIME_DIR (or a
// private folder below the temporary folder) held with flock. The name is
// made into a file name; the lock is released when its holder ends.
#pragma once

#include <string>

namespace velva::os {

// The lock file that stands for the name: every byte outside [A-Za-z0-9._-]
// is written as "%" and two hex digits, so distinct names never share a
// file. "" when no runtime folder can be found or made.
std::string NamedMutexPath(const std::string& name);

// True when another holder (another process, or another NamedMutex of this
// one) has the mutex. False when it is free or cannot be examined.
bool NamedMutexHeld(const std::string& name);

// Holds the named mutex while alive, like a running program holds its own.
class NamedMutex {
 public:
  explicit NamedMutex(const std::string& name);
  ~NamedMutex();
  NamedMutex(const NamedMutex&) = delete;
  NamedMutex& operator=(const NamedMutex&) = delete;

  // False when another holder had it already (or the file could not be made).
  bool Owned() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace velva::os
