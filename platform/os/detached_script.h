// Starting a script that outlives this program, and whether this program may
// delete its own file while it runs. Windows keeps a running program's file
// open, so its uninstaller leaves a batch file behind that removes it once
// the process is gone; elsewhere the file can be deleted at once.
#pragma once

#include <string>
#include <vector>

#include "platform/os/process.h"

namespace velva::os {

#if defined(_WIN32)
inline constexpr bool kRunningProgramRemovable = false;
#else
inline constexpr bool kRunningProgramRemovable = true;
#endif

// Starts the script at `path` (absolute) detached from this process, without
// a window and without waiting: a batch file through "cmd.exe /c" on Windows,
// a shell script through /bin/sh elsewhere. Its working folder is the
// script's folder; `environment` is applied to a copy of ours. False when it
// could not be started.
bool StartDetachedScript(const std::string& path, const std::vector<EnvironmentChange>& environment = {});

}  // namespace velva::os
