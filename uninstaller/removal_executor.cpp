/*
 * Carries out a RemovalPlan step by step through RemovalServices and tells the observer what is
 * being removed. Steps marked programFiles are skipped once a failure flag is set. The Require and
 * Fail steps set that flag, and Result reads it to decide programFilesRemoved. ExecutePlan runs
 * every step in order, then copies the plan's refusals into the result.
 */
#include "uninstaller/removal_executor.h"

namespace velva::uninstaller {

namespace {

// Anything other than a file, a link or an Other item (for example a folder) counts as not present
// for file deletion.
bool Present(os::ItemKind kind) {
  return kind == os::ItemKind::File || kind == os::ItemKind::Link || kind == os::ItemKind::Other;
}

class Executor {
 public:
  Executor(RemovalServices& services, RemovalObserver& observer)
      : services_(services), observer_(observer) {}

  void Run(const RemovalStep& step) {
    // Once failed_ is set, every later program-file step is skipped, while shortcut, registry and
    // announce steps still run.
    if (step.programFiles && failed_) return;
    switch (step.kind) {
      case StepKind::DeleteLink:
      case StepKind::DeleteFile: return DeleteIfPresent(step);
      case StepKind::DeleteListedFile: return DeleteListed(step);
      case StepKind::DeleteRegistryValue: return DeleteValue(step);
      case StepKind::DeleteRegistryKeyIfEmpty:
        services_.DeleteRegistryKeyIfEmpty(step.root, step.key);
        return;
      case StepKind::RemoveAssociation: return services_.RemoveAssociation(step.name, step.extra);
      case StepKind::RunRegistrar:
        if (services_.Kind(step.folder, step.relative) == os::ItemKind::File)
          services_.RunAndWait(step.folder + step.relative, step.arguments, step.extra);
        return;
      case StepKind::RemoveStartMenuFolder: return StartMenuFolder(step);
      case StepKind::RunProgramIfPresent:
        if (services_.Kind(step.folder, step.relative) == os::ItemKind::File)
          services_.RunAndWait(step.folder + step.relative, {}, step.folder);
        return;
      case StepKind::RequireProgramFile:
        // The step passes only when the program file exists as a regular file; a folder or an
        // absent item fails the phase.
        failed_ = services_.Kind(step.folder, step.relative) != os::ItemKind::File;
        return;
      case StepKind::RequireOneRemoved:
        // Counts only DeleteListedFile steps that ran before this step. With an empty [Files]
        // list, the phase always fails here.
        failed_ = result_.listedFilesRemoved == 0;
        return;
      case StepKind::FailProgramFiles:
        failed_ = true;
        return;
      case StepKind::RemoveEmptyListedFolder: return RemoveIfEmpty(step);
      case StepKind::RemoveTree:
        services_.RemoveTree(step.folder, step.relative);
        return;
      case StepKind::RemoveFilesInFolder:
        services_.RemoveFilesIn(step.folder);
        return;
      case StepKind::RemoveFolderIfEmpty:
        services_.RemoveFolderIfEmpty(step.folder);
        return;
      case StepKind::ClearLeftovers: return services_.ClearLeftovers(step.folder);
      case StepKind::ReportFailure:
        // Sits after the program-file steps in the plan, so the observer hears of the failure
        // before the uninstall entry goes.
        if (failed_) observer_.ProgramFilesFailed();
        return;
      case StepKind::Announce: return observer_.Announce(step.announce);
    }
  }

  RemovalResult Result() {
    // Derived from failed_, so a plan with no failing step reports true.
    result_.programFilesRemoved = !failed_;
    return result_;
  }

 private:
  void Announce(const RemovalStep& step) {
    // An empty announce text means the step has no status line.
    if (!step.announce.empty()) observer_.Announce(step.announce);
  }

  void DeleteIfPresent(const RemovalStep& step) {
    if (!Present(services_.Kind(step.folder, step.relative))) return;
    Announce(step);
    services_.RemoveFile(step.folder, step.relative);
  }

  void DeleteValue(const RemovalStep& step) {
    // With `extra` set, the value is deleted only while it still holds exactly that data, so a
    // value that was changed since is left alone.
    if (!step.extra.empty() && services_.RegistryValue(step.root, step.key, step.name) != step.extra) return;
    services_.DeleteRegistryValue(step.root, step.key, step.name);
  }

  void DeleteListed(const RemovalStep& step) {
    // Only an actual removal is announced and counted; a missing or refused file counts for
    // nothing.
    if (services_.RemoveFile(step.folder, step.relative) != os::RemovalOutcome::Removed) return;
    Announce(step);
    ++result_.listedFilesRemoved;
  }

  void RemoveIfEmpty(const RemovalStep& step) {
    if (!services_.FolderEmpty(step.folder, step.relative)) return;
    Announce(step);
    services_.RemoveEmptyFolder(step.folder, step.relative);
  }

  void StartMenuFolder(const RemovalStep& step) {
    // A start-menu folder that still holds items stays. If it exists as a folder, its menu files
    // are refreshed instead.
    if (!services_.FolderEmpty(step.folder, step.relative)) {
      if (services_.Kind(step.folder, step.relative) == os::ItemKind::Folder)
        services_.RefreshMenuFiles(step.folder, step.relative);
      return;
    }
    Announce(step);
    services_.RemoveMenuFiles(step.folder, step.relative);
    services_.RemoveEmptyFolder(step.folder, step.relative);
  }

  RemovalServices& services_;
  RemovalObserver& observer_;
  RemovalResult result_;
  bool failed_ = false;
};

}  // namespace

RemovalResult ExecutePlan(const RemovalPlan& plan, RemovalServices& services, RemovalObserver& observer) {
  Executor executor(services, observer);
  for (const RemovalStep& step : plan.steps) executor.Run(step);
  RemovalResult result = executor.Result();
  // Refusals come from planning, not from execution, so they are copied into the result unchanged.
  result.notRemoved = plan.refused;
  return result;
}

}  // namespace velva::uninstaller
