#include "game/crash/mail_opener.h"

#include <sys/wait.h>
#include <cerrno>
#include <unistd.h>

namespace velva::game {

bool OpenMailLink(const std::string& link) {
  std::string tool = "xdg-open", argument = link;
  char* argv[] = {tool.data(), argument.data(), nullptr};
  // Two forks: the grandchild belongs to init at once, so no zombie is left
  // behind and the dialog never waits for the mail program.
  pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    if (fork() == 0) {
      setsid();
      close_range(3, ~0U, 0);  // the display connection stays ours
      execvp(argv[0], argv);
      _exit(127);
    }
    _exit(0);
  }
  while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
  return true;
}

}  // namespace velva::game
