#include "platform/os/program_path.h"

#include <unistd.h>

#include <vector>

namespace velva::os {

std::string ProgramPath() {
  // The link's length is unknown beforehand: grow until the answer fits.
  for (size_t size = 1024; size <= 64 * 1024; size *= 4) {
    std::vector<char> buffer(size);
    ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length <= 0) return "";
    if (static_cast<size_t>(length) < buffer.size()) return std::string(buffer.data(), size_t(length));
  }
  return "";
}

std::string ProgramFolder() {
  std::string path = ProgramPath();
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

}  // namespace velva::os
