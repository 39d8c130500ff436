#include "platform/os/link_opener.h"

#include "platform/os/process.h"

namespace velva::os {

bool OpenLink(const std::string& link) {
  const std::string openable = OpenableLink(link);
  if (openable.empty()) return false;
  ProcessCommand command;
  // One argument, never read by a shell.
  command.arguments = {"xdg-open", openable};
  command.searchPath = true;
  return StartDetached(command);
}

}  // namespace velva::os
