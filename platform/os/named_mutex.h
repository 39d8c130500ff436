// Named mutexes between processes, released when their holder ends: the
// system's own named mutexes where it has them, else a lock file per name
// (posix/named_mutex_file.h).
#pragma once

#include <cstdint>
#include <string>

namespace velva::os {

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
  bool Owned() const { return native_ >= 0; }

 private:
  intptr_t native_ = -1;  // the system's handle while owned
};

}  // namespace velva::os
