// "~~uninst.bat": on Windows a running program cannot delete its own file, so
// after the final clean-up the uninstaller leaves a batch file in the user's
// temporary folder (writable without administrator rights, unlike a drive's
// root) that waits until the uninstaller's file can be deleted, deletes it,
// removes the (then empty) installation folder and deletes itself. It is
// started hidden just before the uninstaller ends.
//
// The batch text is plain ASCII and names no path: the paths reach it in its
// environment (a UTF-16 block, so non-ASCII names arrive exactly, whatever
// code page the command interpreter reads batch files in). Each is expanded
// once, inside quotes, with delayed expansion off, so "%", "&", "^" or "!"
// in a name stay plain characters.
#pragma once

#include <string>
#include <vector>

#include "platform/os/process.h"

namespace velva::uninstaller {

// `tempFolder` (ending in "\") + "~~uninst.bat"; "" when there is no folder.
std::string CleanupBatchPath(const std::string& tempFolder);

// The batch text, lines ended by CR LF; with `removeFolder` it also removes
// the installation folder once empty.
std::string CleanupBatchText(bool removeFolder);

// The variables the batch reads: the uninstaller's path, the installation
// folder without its final "\" (when `ownFolder` is not "") and the batch's
// own path. Empty when a path has a character no command line can carry (a
// quote or a control character).
std::vector<os::EnvironmentChange> CleanupBatchEnvironment(const std::string& uninstallerPath,
                                                          const std::string& ownFolder,
                                                          const std::string& batchPath);

// Writes the batch file for the uninstaller at `uninstallerPath` in
// `ownFolder` into the temporary folder and starts it hidden; false when it
// could not be written or started (the files then stay).
bool ScheduleOwnRemoval(const std::string& uninstallerPath, const std::string& ownFolder);

}  // namespace velva::uninstaller
