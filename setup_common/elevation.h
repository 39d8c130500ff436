// The rights of another account after an administrator login. A running
// process cannot take them on itself, so the operations it may not do are
// retried through a privileged helper: this program started again as that
// account through "su", the password written to su's pseudo-terminal (never
// in arguments or environment). One helper serves the whole run.
#pragma once

#include <string>
#include <string_view>

#include "platform/os/privileged_helper.h"

namespace velva::setup {

// True when the process may change machine-wide locations itself: an
// effective user id of 0. Callers show the login only when this is false.
bool HasAdminRights();

// All of these are false when no elevation is active.
bool ElevationActive();
// Creates `folder` and its missing parents as the logged-in account.
bool ElevatedEnsureFolder(const std::string& folder);
// Replaces `path` with `data` (temporary file beside it, renamed over it); a
// symbolic link at `path` is refused, as in ordinary writes.
bool ElevatedWriteFile(const std::string& path, std::string_view data);
// Reads `source` with this process's rights and writes it as ElevatedWriteFile.
bool ElevatedCopyFile(const std::string& source, const std::string& target);
// Removes `relative` inside `folder` as the logged-in account, with the same
// rules as an ordinary removal (nothing outside the folder, no link crossed).
// True when the item is gone.
bool ElevatedRemove(os::HelperRemoval kind, const std::string& folder, const std::string& relative);
// Ends the helper; later calls are refused until the next BeginElevation.
void EndElevation();

// Starts the helper as `user` (how: `launch`, whose user is set from `user`).
// `password` is cleared before returning, whatever the outcome. Accepted:
// ElevationActive() is true afterwards; Refused: wrong account or password;
// Failed: the helper could not be started (no su, time-out).
os::HelperStart BeginElevation(const std::string& user, std::string& password,
                               os::HelperLaunch launch);

// The launch of this program as the helper: `programPath` with the argument
// kElevationHelperOption, through the system's su.
os::HelperLaunch DefaultHelperLaunch(const std::string& programPath);

// The option a program's command table answers with RunElevationHelper().
inline constexpr const char* kElevationHelperOption = "--elevation-helper";

// The helper side: serves requests on standard input and output until they
// end. Returns the exit code.
int RunElevationHelper();

}  // namespace velva::setup
