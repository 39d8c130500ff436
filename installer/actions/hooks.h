// The package's hook programs in the setup folder: "BeforeDV.exe" and
// "AfterDV.exe" run and are waited for, "WhileDV.exe" runs beside the
// wizard. A hook is used only when its file exists with a size above 0; it
// is started by its absolute path (no shell, no search path) with the setup
// folder as working folder and inherits the environment variables
// "SetupExeDir" and "InstallDir" of the installer.
#pragma once

#include <memory>
#include <string>

#include "platform/os/process.h"

namespace velva::installer {

inline constexpr char kBeforeHook[] = "BeforeDV.exe";
inline constexpr char kWhileHook[] = "WhileDV.exe";
inline constexpr char kStartHookMarker[] = "StartDV.exe";
inline constexpr char kAfterHook[] = "AfterDV.exe";

// True when setupFolder holds the file name with a size above 0.
bool HookPresent(const std::string& setupFolder, const std::string& name);

// Runs the hook and waits for it: its exit code, or -1 when it is absent,
// could not be started or did not end normally.
int RunHookAndWait(const std::string& setupFolder, const std::string& name);

// The while-hook, started without waiting. Copies share the one process.
struct HookProcess {
  std::shared_ptr<os::Process> process;
  bool Started() const { return process != nullptr; }
  bool Running() const { return process != nullptr && process->Running(); }
};

// Starts "WhileDV.exe"; not Started() when it is absent or could not start.
HookProcess StartWhileHook(const std::string& setupFolder);

// Ends the while-hook forcibly (its exit code counts as -1) and waits for it;
// the hook is not Started() afterwards. The caller's pause of 500 ms follows.
void EndWhileHook(HookProcess& hook);

}  // namespace velva::installer
