// The question at the end of an installation that needs a restart.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "setup_common/requesters.h"

namespace velva::installer {

// The system's own restart prompt where it has one (os::PromptSystemRestart:
// it asks and restarts by itself). Elsewhere asks whether to restart now
// (yes/no); yes asks the system to restart (os::RequestSystemRestart), and a
// refused restart is reported with an error message naming the reason. The
// language file has no words for this, so they are German for
// `textLanguage` 7 (the texts' language), else English.
void PromptRestart(setup::Requesters& ui, int textLanguage);

// The same with the system's services given (for tests). systemPrompt gets
// the reason and returns nullopt when there is no system prompt, else the
// answer; restart returns true when the system accepted, else false with the
// reason in its argument.
void PromptRestart(setup::Requesters& ui, int textLanguage,
                   const std::function<std::optional<bool>(const std::string&)>& systemPrompt,
                   const std::function<bool(std::string&)>& restart);

}  // namespace velva::installer
