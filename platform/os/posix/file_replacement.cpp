/*
 * Writes a new file under a temporary name in the target's folder and renames it over the target
 * on Commit, so the target is never seen half written. Begin opens the folder and creates the
 * temporary, then Write and the Set calls fill it, and any failure sets failed_, which stays set.
 * Commit flushes, closes and renames; Abandon or the destructor deletes the temporary. Every name
 * is resolved against the one folder descriptor, so a rename of the folder's path in the meantime
 * does not redirect them.
 */
#include "platform/os/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <limits>

#include "platform/os/random_bytes.h"

namespace velva::os {

namespace {

constexpr int kAttempts = 8;  // unique names tried before giving up

struct Mode {
  mode_t bits;
  bool exact;  // set whatever the file-creation mask says
};

// Modes that are not exact pass through the file-creation mask, so 0666 under mask 022 gives 0644.
// Exact modes are reapplied with fchmod after creation.
Mode ModeOf(NewFileAccess access) {
  switch (access) {
    case NewFileAccess::Default: return {0666, false};
    case NewFileAccess::Installed: return {0644, false};
    case NewFileAccess::InstalledProgram: return {0755, false};
    case NewFileAccess::OwnerOnly: return {0600, true};
    case NewFileAccess::ReadableByAll: return {0644, true};
    case NewFileAccess::ProgramForAll: return {0755, true};
  }
  return {0600, true};
}

// Builds a hidden name from at most 200 characters of the target, e.g. "a.txt" becomes ".a.txt."
// followed by eight hex digits and ".part". Without random bytes, the process id and the current
// time supply the digits.
std::string UniqueName(const std::string& name) {
  uint32_t r = 0;
  if (!FillRandomBytes(&r, sizeof r)) r = uint32_t(getpid()) ^ uint32_t(time(nullptr));
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, ".%08x", r);
  return "." + name.substr(0, 200) + suffix + ".part";
}

time_t ClampedSeconds(int64_t seconds) {
  if (seconds > int64_t(std::numeric_limits<time_t>::max())) return std::numeric_limits<time_t>::max();
  if (seconds < int64_t(std::numeric_limits<time_t>::min())) return std::numeric_limits<time_t>::min();
  return time_t(seconds);
}

}  // namespace

FileReplacement::~FileReplacement() {
  Abandon();
  if (folder_ >= 0) close(int(folder_));
}

bool FileReplacement::Begin(const std::string& target, NewFileAccess access, TemporaryName naming) {
  size_t slash = target.rfind('/');
  std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  // Once an object has a folder open it refuses a second Begin, including after Commit, because
  // folder_ is closed only in the destructor.
  if (file_ >= 0 || folder_ >= 0 || name.empty()) return false;
  folder_ = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  name_ = name;
  return folder_ >= 0 && Create(access, naming);
}

bool FileReplacement::Begin(const FolderHandle& folder, const std::string& name,
                            NewFileAccess access, TemporaryName naming) {
  if (file_ >= 0 || folder_ >= 0 || !folder.IsOpen() || name.empty() ||
      name.find('/') != std::string::npos)
    return false;
  folder_ = fcntl(int(folder.native()), F_DUPFD_CLOEXEC, 0);
  name_ = name;
  return folder_ >= 0 && Create(access, naming);
}

bool FileReplacement::Create(NewFileAccess access, TemporaryName naming) {
  Mode mode = ModeOf(access);
  const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  int fd = -1;
  if (naming == TemporaryName::Beside) {
    temporary_ = name_ + ".tmp";
    // A fixed ".tmp" left over from an earlier run is removed first, because O_EXCL would
    // otherwise refuse the name.
    unlinkat(int(folder_), temporary_.c_str(), 0);
    fd = openat(int(folder_), temporary_.c_str(), flags, mode.bits);
  } else {
    for (int attempt = 0; fd < 0 && attempt < kAttempts; ++attempt) {
      temporary_ = UniqueName(name_);
      fd = openat(int(folder_), temporary_.c_str(), flags, mode.bits);
      // Only a name collision earns another of the eight tries; any other error ends the search.
      if (fd < 0 && errno != EEXIST) break;
    }
  }
  if (fd < 0) return false;
  file_ = fd;
  size_ = 0;
  failed_ = false;
  if (mode.exact && fchmod(fd, mode.bits) != 0) {
    Abandon();
    return false;
  }
  return true;
}

bool FileReplacement::Write(const void* data, size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  // Loops over partial writes. Once failed_ is set, every later Write returns false without
  // writing.
  while (!failed_ && file_ >= 0 && size > 0) {
    ssize_t put = write(int(file_), bytes, size);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      failed_ = true;
    } else {
      bytes += put;
      size -= size_t(put);
      size_ += uint64_t(put);
    }
  }
  return !failed_ && file_ >= 0;
}

bool FileReplacement::SetPermissions(uint32_t bits) {
  if (file_ < 0) return false;
  if (fchmod(int(file_), mode_t(bits & 07777)) == 0) return true;
  failed_ = true;
  return false;
}

bool FileReplacement::SetLastWriteTime(const FileTime& time) {
  if (file_ < 0) return false;
  // UTIME_OMIT keeps the access time. Seconds are clamped to the range of time_t, and nanoseconds
  // are reduced below one second.
  timespec times[2] = {{0, UTIME_OMIT}, {ClampedSeconds(time.seconds), long(time.nanoseconds % 1000000000u)}};
  if (futimens(int(file_), times) == 0) return true;
  failed_ = true;
  return false;
}

// Linux keeps a file's birth time but offers no call to set it.
bool FileReplacement::SetCreationTime(const FileTime&) { return file_ >= 0; }

bool FileReplacement::Commit(Flush flush) {
  if (file_ < 0) return false;
  bool ok = !failed_ && (flush != Flush::Now || fsync(int(file_)) == 0);
  // The descriptor is closed even when the flush failed, and a failing close fails the commit as
  // well.
  ok = close(int(file_)) == 0 && ok;
  file_ = -1;
  if (ok) ok = renameat(int(folder_), temporary_.c_str(), int(folder_), name_.c_str()) == 0;
  if (!ok) {
    // On failure the temporary is deleted and the target keeps its old content.
    unlinkat(int(folder_), temporary_.c_str(), 0);
    temporary_.clear();
    return false;
  }
  temporary_.clear();
  if (flush == Flush::Now) fsync(int(folder_));  // keeps the rename; some file systems cannot flush a folder
  return true;
}

bool FlushFileSystemOf(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = syncfs(fd) == 0;
  close(fd);
  return ok;
}

void FileReplacement::Abandon() {
  if (file_ >= 0) {
    close(int(file_));
    file_ = -1;
  }
  // Clearing temporary_ means a second Abandon, or the destructor after Commit, deletes nothing.
  if (!temporary_.empty() && folder_ >= 0) unlinkat(int(folder_), temporary_.c_str(), 0);
  temporary_.clear();
}

}  // namespace velva::os
