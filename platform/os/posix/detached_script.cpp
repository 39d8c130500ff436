/*
 * Starts a shell script, given by absolute path, through /bin/sh without waiting for it. The
 * script runs in its own folder with the given environment changes, and its output and errors are
 * discarded. An empty or relative path is refused.
 */
#include "platform/os/detached_script.h"

#include <string>

namespace velva::os {

namespace {

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  // "/run.sh" gives "/" rather than "".
  return slash == std::string::npos || slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

bool StartDetachedScript(const std::string& path, const std::vector<EnvironmentChange>& environment) {
  if (path.empty() || path[0] != '/') return false;
  ProcessCommand command;
  command.arguments = {"/bin/sh", path};
  command.workingFolder = FolderOf(path);
  command.environment = environment;
  command.output = ChildStream::Discard;
  command.errors = ChildStream::Discard;
  return StartDetached(command);
}

}  // namespace velva::os
