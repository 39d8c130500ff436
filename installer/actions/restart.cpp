#include "installer/actions/restart.h"

#include "platform/os/restart.h"

namespace velva::installer {

void PromptRestart(setup::Requesters& ui) { PromptRestart(ui, os::RequestSystemRestart); }

void PromptRestart(setup::Requesters& ui, const std::function<bool(std::string&)>& restart) {
  if (!ui.AskYesNo("Restart", "The computer must be restarted to complete the installation. Restart now?"))
    return;
  std::string why;
  if (!restart(why))
    ui.Message("Restart", "The computer could not be restarted: " + why + "\nPlease restart it yourself.",
               setup::MessageIcon::Error);
}

}  // namespace velva::installer
