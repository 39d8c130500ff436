/*
 * Cuts ProgramPath() after its last "/", keeping the slash: "/usr/bin/app" gives "/usr/bin/".
 */
#include "platform/os/program_path.h"

namespace velva::os {

std::string ProgramFolder() {
  std::string path = ProgramPath();
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

}  // namespace velva::os
