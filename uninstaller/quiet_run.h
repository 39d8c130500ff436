// "uninstall /Q": the removal without a window and without questions, for
// package managers and scripted removals. Listed files only; a running
// program ends the run instead of being waited for.
#pragma once

#include <ostream>

#include "uninstaller/uninstaller_session.h"

namespace velva::uninstaller {

// The prompts of a quiet run: messages as one line each on `err`, no login.
class QuietPrompts : public UninstallerPrompts {
 public:
  explicit QuietPrompts(std::ostream& err) : err_(err) {}
  void Error(const std::string& title, const std::string& text) override;
  void Warning(const std::string& title, const std::string& text) override;
  bool AdminLogin() override { return false; }

 private:
  std::ostream& err_;
};

// Exit codes of the uninstall program.
constexpr int kExitRemoved = 0;    // removed (quiet or through the window's Ready)
// not started, the program files could not be removed, or something the data
// named was refused (the rest is removed then)
constexpr int kExitFailed = 1;
constexpr int kExitCancelled = 2;  // the window's Cancel: nothing was changed

// Start-up, removal and final clean-up of `session` (whose prompts should be
// QuietPrompts on `err`); the reason of a failure goes to `err`.
int RunQuiet(UninstallerSession& session, std::ostream& err);

}  // namespace velva::uninstaller
