/*
 * Runs one uninstall session over the data in data_, which Start fills from uninstall.dat; nothing
 * else may read data_ until Start has returned Ready. Start then checks whether the program is
 * running, lets an Uninstall1.exe helper end the run, and runs at most one uninstall script.
 * Remove builds a plan from the data and the context, writes what was refused to diagnostics, and
 * executes the plan through an observer that adds the failure message. FinalCleanup runs its own
 * plan afterwards and schedules removal of the running uninstaller.
 */
#include "uninstaller/uninstaller_session.h"

#include <algorithm>

#include "setup_common/folders.h"

namespace velva::uninstaller {

namespace {

constexpr char kErrorTitle[] = " Drovanix - Error";

// Shows the failure message before the uninstall entry is removed and passes
// everything else on.
class FailureMessage : public RemovalObserver {
 public:
  FailureMessage(RemovalObserver& inner, UninstallerPrompts& prompts, const UninstallerTexts& texts)
      : inner_(inner), prompts_(prompts), texts_(texts) {}
  void Announce(const std::string& text) override { inner_.Announce(text); }
  void ProgramFilesFailed() override {
    // The inner observer hears of the failure first, and the error box follows.
    inner_.ProgramFilesFailed();
    prompts_.Error(" " + texts_[kTitle], texts_[kFailure]);
  }

 private:
  RemovalObserver& inner_;
  UninstallerPrompts& prompts_;
  const UninstallerTexts& texts_;
};

class NoObserver : public RemovalObserver {
 public:
  void Announce(const std::string&) override {}
  void ProgramFilesFailed() override {}
};

}  // namespace

UninstallerSession::UninstallerSession(RemovalContext context, UninstallerServices& services,
                                       UninstallerPrompts& prompts, std::ostream& diagnostics)
    : context_(std::move(context)), services_(services), prompts_(prompts), diagnostics_(diagnostics) {}

StartStatus UninstallerSession::Start(bool quiet) {
  DataLoad load = LoadRemovalData(DataPath(), data_);
  if (load.status == DataStatus::Missing) {
    prompts_.Error(kErrorTitle, "Could not find 'uninstall.dat':\n" + DataPath());
    return StartStatus::Missing;
  }
  if (load.status == DataStatus::Damaged) {
    prompts_.Error(kErrorTitle, "'uninstall.dat' is damaged (" + load.problem +
                                    "); nothing was removed:\n" + DataPath());
    return StartStatus::Damaged;
  }
  // NoDelAll counts only when the uninstaller sits in the recorded ProgDir; a copy run from
  // anywhere else gets 0.
  noDelAll_ = context_.ownFolder == data_.progDir ? data_.noDelAll : 0;

  // Another user's copy counts only for an installation made with
  // administrator rights; a copy elsewhere is another installation.
  const bool machineWide = data_.loginAdmin == 1 || services_.IsAdministrator();
  // A LoginAdmin value of 1 or an administrator process widens the check to other users'
  // processes.
  if (services_.ProgramAlreadyRunning(data_.mutexString, ProgramPath(), machineWide)) {
    // A quiet run stops here, while a windowed run only warns and carries on.
    if (quiet) return StartStatus::Running;
    std::string text = data_.texts[kRunning];
    // The running message uses '|' for line breaks, so "Close it|retry" is shown as two lines.
    std::replace(text.begin(), text.end(), '|', '\n');
    prompts_.Warning(data_.texts[kTitle], text);
  }
  if (services_.Kind(context_.ownFolder, "Uninstall1.exe") == os::ItemKind::File &&
      services_.RunAndWait(context_.ownFolder + "Uninstall1.exe", {}, context_.ownFolder) == 1)
    return StartStatus::EndedByHelper;
  if (data_.script == 1) {
    // Uninstall.vbs is tried before Uninstall.js, and at most one script runs because the loop
    // stops after the first one found.
    for (const char* name : {"Uninstall.vbs", "Uninstall.js"}) {
      if (services_.Kind(context_.ownFolder, name) != os::ItemKind::File) continue;
      services_.RunScript(context_.ownFolder + name, context_.ownFolder, data_.startMenu, data_.guid,
                          diagnostics_);
      break;
    }
  }
  return StartStatus::Ready;
}

std::string UninstallerSession::ProgramPath() const {
  const std::string& exe = data_.progExe;
  // An unknown own folder, or a ProgExe that is empty or "-1", gives "", which is how a missing
  // program file is signalled.
  if (context_.ownFolder.empty() || exe.empty() || exe == "-1") return "";
  return context_.ownFolder + setup::NativePath(exe);
}

bool UninstallerSession::NeedsLogin() { return data_.loginAdmin == 1 && !services_.IsAdministrator(); }

bool UninstallerSession::OfferDeleteAll() const {
  return noDelAll_ != 1 && !context_.ownFolder.empty() && !context_.ownFolderProtected &&
         !context_.ownFolderIsFileSystemRoot;
}

RemovalResult UninstallerSession::Remove(bool deleteAll, RemovalObserver& observer) {
  // The check box is combined with OfferDeleteAll, so a stale or forged choice can never widen the
  // plan.
  RemovalPlan plan = PlanRemoval(data_, context_, {deleteAll && OfferDeleteAll()});
  Report(plan);
  FailureMessage withMessage(observer, prompts_, data_.texts);
  return ExecutePlan(plan, services_, withMessage);
}

void UninstallerSession::FinalCleanup() {
  NoObserver quiet;
  // The clean-up announces nothing, because NoObserver discards both status text and failures.
  ExecutePlan(PlanFinalCleanup(context_), services_, quiet);
  // Scheduling is skipped when the own folder or the program name is unknown, because the joined
  // path would not name the running file.
  if (!context_.ownFolder.empty() && !context_.ownProgram.empty())
    services_.RemoveOwnProgramLater(context_.ownFolder + context_.ownProgram, context_.ownFolder);
}

void UninstallerSession::Report(const RemovalPlan& plan) {
  for (const std::string& item : plan.refused)
    diagnostics_ << "uninstall: not removed (failed a safety check): " << item << "\n";
}

}  // namespace velva::uninstaller
