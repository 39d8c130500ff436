// Carrying out a removal plan step by step, announcing what is removed and
// deciding whether the program files were removed.
#pragma once

#include <string>
#include <vector>

#include "uninstaller/removal_plan.h"
#include "uninstaller/removal_services.h"

namespace velva::uninstaller {

// Who watches the removal: the status bar of the window, or nothing.
class RemovalObserver {
 public:
  virtual ~RemovalObserver() = default;
  // The status text for the item being removed.
  virtual void Announce(const std::string& text) = 0;
  // The program files could not be removed (called once, before the
  // uninstall entry is removed).
  virtual void ProgramFilesFailed() = 0;
};

struct RemovalResult {
  bool programFilesRemoved = true;  // false: the failure of the program-file phase
  int listedFilesRemoved = 0;
  std::vector<std::string> notRemoved;  // what the plan turned down (RemovalPlan::refused)
};

RemovalResult ExecutePlan(const RemovalPlan& plan, RemovalServices& services, RemovalObserver& observer);

}  // namespace velva::uninstaller
