#include "game/crash/mail_opener.h"

#include "platform/os/process.h"

namespace velva::game {

bool OpenMailLink(const std::string& link) {
  os::ProcessCommand command;
  command.arguments = {"xdg-open", link};
  command.searchPath = true;
  // Detached: the dialog never waits for the mail program.
  return os::StartDetached(command);
}

}  // namespace velva::game
