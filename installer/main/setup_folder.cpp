// Temporary setup folder: private creation, start-up unpacking, shallow removal.
#include "installer/main/setup_folder.h"

#include "installer/main/guid_text.h"
#include "installer/package/package_reader.h"
#include "platform/os/environment.h"
#include "platform/os/folder_separator.h"
#include "platform/os/folders.h"
#include "platform/os/program_path.h"
#include "platform/os/special_folders.h"
#include "platform/os/termination.h"

namespace velva::installer {

std::string CreateSetupFolder(const std::string& base) {
  // With base /tmp/ the folder is /tmp/ followed by the new GUID text; it is returned with a
  // separator appended, or as an empty string when creation fails.
  std::string folder = base + NewGuidText();
  return os::CreatePrivateFolder(folder) ? folder + os::kFolderSeparator : "";
}

void RemoveSetupFolder(const std::string& folder) { os::RemoveFolderShallow(folder); }

StartupResult PrepareSetupFolder(const std::string& programPath, const std::function<bool()>& retryAfterLogin) {
  StartupResult r;
  os::SetEnvironmentVariable("SetupExeDir", os::ProgramFolder());
  std::string temp = os::SystemFolderPath(os::SystemFolder::Temp);
  r.setupFolder = CreateSetupFolder(temp);
  // The retry happens at most once, and only when a callback is given and agrees.
  if (r.setupFolder.empty() && retryAfterLogin && retryAfterLogin()) r.setupFolder = CreateSetupFolder(temp);
  if (r.setupFolder.empty()) {
    r.error = "The temporary setup folder could not be created.";
    return r;
  }
  // The configuration path is set before unpacking, so it is filled even when extraction fails.
  r.configPath = r.setupFolder + "setup.ini";
  PackageState& state = CurrentPackage();
  state.stopRequested = [] { return os::TerminationRequested(); };  // a large package is left early
  state.flushWhenDone = false;  // the setup folder lives only as long as this run
  OpenPackage(programPath);
  r.unpacked = ExtractPackage(r.setupFolder, "");
  r.error = state.error;
  ClosePackage();
  // The stop check and the no-flush setting apply only to this extraction; both are restored after
  // closing, so later use of the package state behaves as before.
  state.stopRequested = nullptr;
  state.flushWhenDone = true;
  return r;
}

}  // namespace velva::installer
