// The question at the end of an installation that needs a restart.
#pragma once

#include <functional>
#include <string>

#include "setup_common/requesters.h"

namespace velva::installer {

// Asks whether to restart now (yes/no); yes asks the system to restart
// (os::RequestSystemRestart). A refused restart is reported with an error
// message naming the reason. The language file has no words for this, so
// they are German for `textLanguage` 7 (the texts' language), else English.
void PromptRestart(setup::Requesters& ui, int textLanguage);

// The same with the restart request given (for tests): restart returns true
// when the system accepted, else false with the reason in its argument.
void PromptRestart(setup::Requesters& ui, int textLanguage,
                   const std::function<bool(std::string&)>& restart);

}  // namespace velva::installer
