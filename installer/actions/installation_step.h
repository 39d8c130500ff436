// The installation step as one unit. From its start, SIGINT and SIGTERM only
// mark the step interrupted (the actions stop early); at its end the step is
// kept when it completed, and otherwise everything the journal recorded is
// taken back, so the machine is as it was before.
#pragma once

#include "installer/actions/install_session.h"
#include "platform/os/termination.h"

namespace velva::installer {

class InstallationStep {
 public:
  explicit InstallationStep(InstallSession& session) : session_(session) {}
  // Finishes the step when Finish was not called (an early return or an exception).
  ~InstallationStep();
  InstallationStep(const InstallationStep&) = delete;
  InstallationStep& operator=(const InstallationStep&) = delete;

  bool Interrupted() const { return catcher_.Requested(); }

  // True, and the changes kept (journal committed), when every program file
  // was written, the package was whole and no interruption came. Otherwise
  // the journal is undone and the result is false; after an interruption the
  // process then ends by the signal it received.
  bool Finish();

 private:
  InstallSession& session_;
  os::TerminationCatcher catcher_;
  bool finished_ = false;
};

}  // namespace velva::installer
