#include "installer/actions/installation_step.h"

namespace velva::installer {

InstallationStep::~InstallationStep() {
  if (!finished_) Finish();
}

bool InstallationStep::Finish() {
  finished_ = true;
  bool complete = session_.unwrittenFiles.empty() && session_.packageError.empty() && !Interrupted();
  if (complete) {
    session_.journal.Commit();
    return true;
  }
  session_.journal.Undo();
  // Nothing of it is left for the uninstaller to know about.
  session_.removalRecords.clear();
  session_.startMenuFolder.clear();
  session_.desktopShortcut.clear();
  catcher_.EndProcessAsRequested();
  return false;
}

}  // namespace velva::installer
