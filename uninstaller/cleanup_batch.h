// "~~uninst.bat": on Windows a running program cannot delete its own file, so
// after the final clean-up the uninstaller leaves a batch file in the root
// folder of its drive that waits until the uninstaller's file can be
// deleted, deletes it, removes the (then empty) installation folder and
// deletes itself. It is started hidden just before the uninstaller ends.
//
// The file is UTF-8 and starts with "chcp 65001" so that cmd reads the
// non-ASCII names of the lines after it as UTF-8; "%" in a name is written as
// "%%" (cmd would expand it), "&" and spaces are harmless inside quotes.
#pragma once

#include <string>

namespace velva::uninstaller {

// The drive letter of `uninstallerPath` + ":\~~uninst.bat"; "" when the
// path does not start with a drive letter (a network share).
std::string CleanupBatchPath(const std::string& uninstallerPath);

// The batch text, lines ended by CR LF. `ownFolder` ends in "\" (or is "":
// no folder is removed). "" when a path has a character no batch line can
// hold (a quote, a line break or another control character).
std::string CleanupBatchText(const std::string& uninstallerPath, const std::string& ownFolder,
                             const std::string& batchPath);

// Writes the batch file for the uninstaller at `uninstallerPath` in
// `ownFolder` and starts it hidden; false when it could not be written or
// started (the files then stay).
bool ScheduleOwnRemoval(const std::string& uninstallerPath, const std::string& ownFolder);

}  // namespace velva::uninstaller
