// Stands in for the install actions library in a build without it: the
// program files are unpacked, nothing else is done and nothing is started.
#include "installer/main/machine_actions.h"

#include "installer/package/package_reader.h"
#include "setup_common/folders.h"

namespace velva::installer {

namespace {

// Copies the program files from setup.pck in the setup folder into the chosen folder; every other
// action is empty, and UnwrittenFiles reports only the failures of the last copy.
class PackageActions : public InstallActions {
 public:
  // settings_ and ui_ are references, so the settings and requesters passed in must outlive the
  // object.
  PackageActions(std::string setupFolder, const SetupSettings& settings, setup::Requesters& ui)
      : setupFolder_(std::move(setupFolder)), settings_(settings), ui_(ui) {}

  void SetInstallFolder(const std::string& folder) override { folder_ = folder; }

  bool InstallProgramFiles(bool withProgress) override {
    // Cleared first, so a repeated call reports only its own failures.
    unwritten_.clear();
    setup::EnsureFolder(folder_);
    int64_t done = 0, total = 0;
    std::function<void()> progress;
    // The callback captures done and total by reference: it counts up one per call and reports
    // against the total counted after the package is opened.
    if (withProgress) progress = [&] { ui_.Progress(++done, total); };
    if (!OpenPackage(setupFolder_ + "setup.pck", progress)) {
      unwritten_.push_back("setup.pck");
      return false;
    }
    // The total counts entries of kind 1 with a positive size; for three such entries of sizes 10,
    // 0 and 5 it is 2.
    for (const PackageEntry& e : CurrentPackage().entries) total += e.kind == 1 && e.size > 0;
    ExtractPackage(folder_, settings_.noCopyExt);
    const PackageState& state = CurrentPackage();
    unwritten_ = state.unwritten;
    // A package error is added after the unwritten file names, so that failure alone makes the
    // result false.
    if (!state.error.empty()) unwritten_.push_back(state.error);
    ClosePackage();
    return unwritten_.empty();
  }

  std::vector<std::string> UnwrittenFiles() const override { return unwritten_; }
  void WriteUninstallEntry(const std::string&, const std::string&) override {}
  void CreateDesktopShortcut() override {}
  void CreateStartMenuEntries(const std::string&) override {}
  void WritePreviousChoices(const std::string&, bool) override {}
  void RunUserTasks() override {}
  void WriteUninstallData() override {}
  void RunScript(const std::string&) override {}
  void Complete(bool) override {}

 private:
  std::string setupFolder_;
  const SetupSettings& settings_;
  setup::Requesters& ui_;
  std::string folder_;
  std::vector<std::string> unwritten_;
};

}  // namespace

// The texts and the wizard flag are not used in this build.
std::unique_ptr<InstallActions> MakeInstallActions(const std::string& setupFolder,
                                                   const SetupSettings& settings,
                                                   const InstallerTexts&, bool,
                                                   setup::Requesters& ui) {
  return std::make_unique<PackageActions>(setupFolder, settings, ui);
}

bool ProgramAlreadyRunningNow(const SetupSettings&) { return false; }

int RunHookProgram(const std::string&, const std::string&) { return -1; }

std::unique_ptr<WhileHook> StartWhileHookProgram(const std::string&) { return nullptr; }

bool StartHookMarkerPresent(const std::string&) { return false; }

void AskForRestart(setup::Requesters&) {}

void StartInstalledProgram(const std::string&, const std::string&) {}

void OpenWebAddress(const std::string&) {}

}  // namespace velva::installer
