/*
 * Reads a file at given offsets through one descriptor opened without blocking, and reads a whole
 * regular file up to a size cap.
 */
#include "platform/os/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

namespace velva::os {

InputFile::InputFile(const std::string& path)
    : native_(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {}

InputFile::~InputFile() {
  if (native_ >= 0) close(int(native_));
}

// Returns 0 for a closed file or for anything other than a regular file, which here cannot be told
// apart from an empty file.
uint64_t InputFile::Size() const {
  struct stat st;
  if (native_ < 0 || fstat(int(native_), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  return uint64_t(st.st_size);
}

bool InputFile::ReadAt(uint64_t offset, void* out, size_t size) const {
  auto* bytes = static_cast<unsigned char*>(out);
  while (size > 0) {
    // An offset beyond the range of off_t fails before the cast. Reaching the end of the file
    // before size bytes are read also fails.
    if (native_ < 0 || offset > uint64_t(std::numeric_limits<off_t>::max())) return false;
    ssize_t got = pread(int(native_), bytes, size, off_t(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    bytes += got;
    offset += uint64_t(got);
    size -= size_t(got);
  }
  return true;
}

WholeFileRead ReadWholeFile(const std::string& path, uint64_t maxBytes, std::string& bytes) {
  bytes.clear();
  InputFile file(path);
  // errno still holds the open error from the constructor, so only a missing file reports Missing.
  if (!file.IsOpen()) return errno == ENOENT ? WholeFileRead::Missing : WholeFileRead::Failed;
  struct stat st;
  if (fstat(int(file.native_), &st) != 0 || !S_ISREG(st.st_mode) || uint64_t(st.st_size) > maxBytes)
    return WholeFileRead::Failed;
  bytes.resize(size_t(st.st_size));
  // On a short read, bytes is left empty.
  if (file.ReadAt(0, bytes.data(), bytes.size())) return WholeFileRead::Read;
  bytes.clear();
  return WholeFileRead::Failed;
}

}  // namespace velva::os
