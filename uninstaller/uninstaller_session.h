// One run of the uninstaller from start to end, apart from its window: the
// start-up (data file, texts, already-running warning, helper program and
// script), whether delete-all may be offered, the removal with its failure
// message, and the final clean-up.
#pragma once

#include <ostream>
#include <string>

#include "uninstaller/removal_data.h"
#include "uninstaller/removal_executor.h"
#include "uninstaller/removal_plan.h"
#include "uninstaller/uninstaller_services.h"

namespace velva::uninstaller {

enum class StartStatus {
  Ready,        // the window (or the quiet removal) may go on
  Missing,      // no "uninstall.dat" beside the program (message shown)
  Damaged,      // a file that cannot be trusted (message shown)
  Running,      // quiet runs only: the program is running
  EndedByHelper,  // "Uninstall1.exe" ended with exit code 1
};

class UninstallerSession {
 public:
  // `context` names the uninstaller's own folder and file (MachineRemovalContext
  // for the real one); `diagnostics` receives what the plan refused and script
  // problems.
  UninstallerSession(RemovalContext context, UninstallerServices& services, UninstallerPrompts& prompts,
                     std::ostream& diagnostics);

  // Start-up. `quiet`: no warning is shown; a running program ends the start.
  StartStatus Start(bool quiet);

  const RemovalData& Data() const { return data_; }
  const UninstallerTexts& Texts() const { return data_.texts; }
  const RemovalContext& Context() const { return context_; }
  std::string DataPath() const { return context_.ownFolder + "uninstall.dat"; }
  // The installation's program file: own folder + ProgExe; "" when unknown.
  std::string ProgramPath() const;

  // The installation asked for an administrator login that this process lacks.
  bool NeedsLogin();
  // The delete-all check box is shown (NoDelAll is only honoured when the
  // uninstaller sits in ProgDir; never in a protected folder).
  bool OfferDeleteAll() const;

  // The removal; `deleteAll` is the check box. The failure message is shown
  // through the prompts before the uninstall entry goes.
  RemovalResult Remove(bool deleteAll, RemovalObserver& observer);

  // Deletes the data file, the helper programs and scripts, the uninstaller
  // and its folder (when empty).
  void FinalCleanup();

 private:
  void Report(const RemovalPlan& plan);

  RemovalContext context_;
  UninstallerServices& services_;
  UninstallerPrompts& prompts_;
  std::ostream& diagnostics_;
  RemovalData data_;
  int32_t noDelAll_ = 0;
};

}  // namespace velva::uninstaller
