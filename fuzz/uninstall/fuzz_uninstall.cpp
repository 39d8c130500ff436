// Any bytes as "uninstall.dat": reading must not crash, and every step the
// removal plans (in both modes, for an ordinary and for a protected own
// folder) must stay inside the sandbox folder it belongs to. The plan is then
// carried out against services that check each call again and touch nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/os/safe_removal.h"
#include "uninstaller/removal_executor.h"
#include "uninstaller/removal_plan.h"

using namespace velva::uninstaller;
namespace os = velva::os;

namespace {

// Every folder in the sandbox context lies under this prefix. The services touch nothing, and
// RunAndWait requires every program path to start with it.
const std::string kRoot = "/nonexistent-velva-sandbox/";

// Each folder ends in '/', so CheckPlace can join folder and relative directly. protectedOwnFolder
// decides whether any tree, file sweep or leftover step may name ownFolder.
RemovalContext SandboxContext(bool protectedOwnFolder) {
  RemovalContext context;
  context.ownFolder = kRoot + "opt/Velvadeck/";
  context.ownProgram = "uninstall";
  context.desktop = kRoot + "home/Desktop/";
  context.startMenuPrograms = kRoot + "home/.local/share/applications/";
  context.autostart = kRoot + "home/.config/autostart/";
  // "opt/" holds ownFolder, but a step's folder must equal an entry exactly; lying under one is
  // not enough.
  context.copyFolders = {kRoot + "home/.config/", kRoot + "home/Documents/", kRoot + "opt/"};
  context.systemFolder = kRoot + "home/.local/lib/";
  context.ownFolderProtected = protectedOwnFolder;
  context.ownFolderIsFileSystemRoot = false;
  return context;
}

// Traps, so the fuzzer records the input as a crash whenever a rule is broken.
void Check(bool condition) {
  if (!condition) __builtin_trap();
}

// The size test comes first so that the compare offset cannot wrap. EndsWith("a.desktop",
// ".desktop") compares from offset 1.
bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Every folder a step may name, and the rest below it.
void CheckPlace(const RemovalContext& context, const std::string& folder, const std::string& relative,
                bool relativeNeeded) {
  // A step's folder must match one of these strings exactly.
  std::vector<std::string> allowed = {context.ownFolder, context.desktop, context.startMenuPrograms,
                                      context.autostart, context.systemFolder};
  allowed.insert(allowed.end(), context.copyFolders.begin(), context.copyFolders.end());
  bool known = false;
  for (const std::string& a : allowed) known = known || a == folder;
  Check(known);
  // When relativeNeeded is false, an empty relative names the folder itself and passes.
  if (!relativeNeeded && relative.empty()) return;
  // The relative part must already be in the form NormalizeRelative gives, and joined to the
  // folder it must resolve back to itself under that folder.
  std::optional<std::string> normal = os::NormalizeRelative(relative);
  Check(normal && *normal == relative);
  Check(os::RelativeInside(folder, folder + relative).value_or("") == relative);
}

void CheckStep(const RemovalContext& context, const RemovalStep& step) {
  switch (step.kind) {
    // Link deletions may remove only ".desktop" files, and only in the desktop, menu and autostart
    // folders.
    case StepKind::DeleteLink:
      Check(EndsWith(step.relative, ".desktop"));
      Check(step.folder == context.desktop || step.folder == context.startMenuPrograms ||
            step.folder == context.autostart);
      return CheckPlace(context, step.folder, step.relative, true);
    case StepKind::DeleteFile:
    case StepKind::RunRegistrar:
    case StepKind::RemoveStartMenuFolder:
      return CheckPlace(context, step.folder, step.relative, true);
    // Steps taken from the listed files stay in the program's own folder.
    case StepKind::DeleteListedFile:
    case StepKind::RunProgramIfPresent:
    case StepKind::RequireProgramFile:
    case StepKind::RemoveEmptyListedFolder:
      Check(step.folder == context.ownFolder);
      return CheckPlace(context, step.folder, step.relative, true);
    case StepKind::RemoveTree:
      Check(!context.ownFolderProtected && step.folder == context.ownFolder);
      return CheckPlace(context, step.folder, step.relative, true);
    // These steps carry no relative part, so only the folder and the protection flag are checked.
    case StepKind::RemoveFilesInFolder:
    case StepKind::RemoveFolderIfEmpty:
    case StepKind::ClearLeftovers:
      Check(!context.ownFolderProtected && step.folder == context.ownFolder);
      return;
    case StepKind::DeleteRegistryValue:
    case StepKind::DeleteRegistryKeyIfEmpty:
      Check(!step.key.empty());
      return;
    // An association needs a name and an extra part with no '/' in it.
    case StepKind::RemoveAssociation:
      Check(!step.name.empty() && !step.extra.empty() && step.extra.find('/') == std::string::npos);
      return;
    default: return;
  }
}

// Services that check every call and change nothing; the file system looks
// like the full installation, so every step gets as far as it can.
class CheckingServices : public RemovalServices {
 public:
  explicit CheckingServices(const RemovalContext& context) : context_(context) {}
  // Every item is reported as a file, and FolderEmpty below always says yes, so each step goes as
  // far as it can. The comma operator checks the place and then returns the value.
  os::ItemKind Kind(const std::string& f, const std::string& r) override { return Place(f, r), os::ItemKind::File; }
  bool FolderEmpty(const std::string& f, const std::string& r) override { return Place(f, r), true; }
  os::RemovalOutcome RemoveFile(const std::string& f, const std::string& r) override { return Done(f, r); }
  os::RemovalOutcome RemoveEmptyFolder(const std::string& f, const std::string& r) override { return Done(f, r); }
  os::RemovalOutcome RemoveTree(const std::string& f, const std::string& r) override {
    Check(!context_.ownFolderProtected);
    return Done(f, r);
  }
  os::RemovalOutcome RemoveFilesIn(const std::string& f) override {
    Check(!context_.ownFolderProtected && f == context_.ownFolder);
    return os::RemovalOutcome::Removed;
  }
  void ClearLeftovers(const std::string& f) override { Check(!context_.ownFolderProtected && f == context_.ownFolder); }
  os::RemovalOutcome RemoveFolderIfEmpty(const std::string& f) override {
    Check(!context_.ownFolderProtected && f == context_.ownFolder);
    return os::RemovalOutcome::Removed;
  }
  // No registry value ever exists, so the plan takes its path for a missing value.
  std::optional<std::string> RegistryValue(os::RegistryRoot, const std::string& key, const std::string&) override {
    Check(!key.empty());
    return std::nullopt;
  }
  bool DeleteRegistryValue(os::RegistryRoot, const std::string& key, const std::string&) override {
    Check(!key.empty());
    return true;
  }
  bool DeleteRegistryKeyIfEmpty(os::RegistryRoot, const std::string& key) override {
    Check(!key.empty());
    return true;
  }
  void RemoveAssociation(const std::string& extension, const std::string& program) override {
    Check(!extension.empty() && !program.empty());
  }
  void RemoveMenuFiles(const std::string& f, const std::string& r) override { Place(f, r); }
  void RefreshMenuFiles(const std::string& f, const std::string& r) override { Place(f, r); }
  // 0 is returned as the program's exit code.
  int RunAndWait(const std::string& program, const std::vector<std::string>&, const std::string&) override {
    Check(program.rfind(kRoot, 0) == 0);
    return 0;
  }

 private:
  void Place(const std::string& f, const std::string& r) { CheckPlace(context_, f, r, true); }
  os::RemovalOutcome Done(const std::string& f, const std::string& r) {
    Place(f, r);
    return os::RemovalOutcome::Removed;
  }
  // A reference, so the context has to outlive these services; in the driver it is declared before
  // them.
  const RemovalContext& context_;
};

// Ignores announcements and failure notices, so execution runs with no user interface.
class Quiet : public RemovalObserver {
 public:
  void Announce(const std::string&) override {}
  void ProgramFilesFailed() override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RemovalData removal;
  DataLoad load = ParseRemovalData(std::string_view(reinterpret_cast<const char*>(data), size), removal);
  // A rejected file must leave no files or records behind.
  if (load.status != DataStatus::Ok) {
    Check(removal.files.empty() && removal.records.empty());
    return 0;
  }
  // All four combinations of protection and deleteAll are planned. Each plan is checked step by
  // step and then carried out against the checking services.
  for (bool protectedOwnFolder : {false, true}) {
    const RemovalContext context = SandboxContext(protectedOwnFolder);
    for (bool deleteAll : {false, true}) {
      RemovalPlan plan = PlanRemoval(removal, context, {deleteAll});
      for (const RemovalStep& step : plan.steps) CheckStep(context, step);
      CheckingServices services(context);
      Quiet quiet;
      ExecutePlan(plan, services, quiet);
    }
    // Even the final cleanup may only name the program's own folder, whether it is protected or
    // not.
    for (const RemovalStep& step : PlanFinalCleanup(context).steps)
      Check(step.folder == context.ownFolder);
  }
  // Called only to run the key derivation on whatever parsed; its result is not used.
  UninstallEntryKey(removal);
  return 0;
}
