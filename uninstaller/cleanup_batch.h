// "~~uninst.bat": on Windows a running program cannot delete its own file, so
// after the final clean-up the uninstaller leaves a batch file that waits
// until the uninstaller's file can be deleted, deletes it, removes the (then
// empty) installation folder and deletes itself with its folder. It is
// started hidden just before the uninstaller ends.
//
// The batch lies in a private folder of its own inside the user's temporary
// folder (writable without administrator rights, unlike a drive's root): an
// elevated uninstaller's batch runs elevated, so the same user's unelevated
// programs must not be able to change it (os::CreatePrivateFolder).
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

inline constexpr char kCleanupBatchName[] = "~~uninst.bat";
// The batch's folder in the temporary folder: this prefix and 16 hex digits.
inline constexpr char kCleanupFolderPrefix[] = "velva-uninstall-";

// The batch text, lines ended by CR LF; with `removeFolder` it also removes
// the installation folder once empty.
std::string CleanupBatchText(bool removeFolder);

// The variables the batch reads: the uninstaller's path, the installation
// folder without its final "\" (when `ownFolder` is not ""), the batch's own
// path (`batchFolder` + kCleanupBatchName) and its folder. Empty when a path
// has a character no command line can carry (a quote or a control
// character) or `batchFolder` (ending in "\") is "".
std::vector<os::EnvironmentChange> CleanupBatchEnvironment(const std::string& uninstallerPath,
                                                          const std::string& ownFolder,
                                                          const std::string& batchFolder);

// Writes the batch file for the uninstaller at `uninstallerPath` in
// `ownFolder` into a new private folder in the temporary folder and starts it
// hidden; false when it could not be written or started (the files then
// stay, and so does nothing else).
bool ScheduleOwnRemoval(const std::string& uninstallerPath, const std::string& ownFolder);

}  // namespace velva::uninstaller
