#include "platform/os/detached_script.h"

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <string>

extern char** environ;

namespace velva::os {

namespace {

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos || slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

bool StartDetachedScript(const std::string& path) {
  if (path.empty() || path[0] != '/') return false;
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  if (posix_spawn_file_actions_init(&actions) != 0) return false;
  if (posix_spawnattr_init(&attributes) != 0) {
    posix_spawn_file_actions_destroy(&actions);
    return false;
  }
  const std::string folder = FolderOf(path);
  bool ready = posix_spawn_file_actions_addchdir_np(&actions, folder.c_str()) == 0;
  for (int fd = 0; fd <= 2 && ready; ++fd)
    ready = posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0) == 0;
  // Its own session: the script is not ended with this program's terminal.
  ready = ready && posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID) == 0;
  pid_t child = -1;
  char shell[] = "/bin/sh";
  std::string script = path;
  char* argv[] = {shell, script.data(), nullptr};
  const bool started = ready && posix_spawn(&child, shell, &actions, &attributes, argv, environ) == 0;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return started;
}

}  // namespace velva::os
