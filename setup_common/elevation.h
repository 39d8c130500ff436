// The administrator's rights for the operations this process may not do. A
// running process cannot take them on itself, so they are retried through a
// privileged helper: this program started again, on POSIX as the logged-in
// account through "su" (the password written to su's pseudo-terminal, never
// in arguments or environment), on Windows elevated through the system's
// consent or credentials prompt. One helper serves the whole run.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/os/privileged_helper.h"

namespace velva::setup {

// True when the process may change machine-wide locations itself: an
// effective user id of 0, or an elevated token on Windows. Callers show the
// login only when this is false.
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
// kElevationHelperOption, through the system's su or its elevation prompt
// (or the starter set with UseElevatedStarter).
os::HelperLaunch DefaultHelperLaunch(const std::string& programPath);

// Replaces the system's elevation prompt in DefaultHelperLaunch (tests: a
// plain start, or a declined prompt); an empty starter restores the prompt.
void UseElevatedStarter(os::ElevatedStarter starter);

// The option a program answers with RunElevationHelper(). On Windows the
// pipe's name follows it as the one further argument.
inline constexpr const char* kElevationHelperOption = "--elevation-helper";

// True when a program's arguments (without the program's name) ask it to be
// the helper: the option, alone or followed by the channel's name.
bool IsElevationHelperCall(const std::vector<std::string>& arguments);

// The helper side: serves requests until they end, on standard input and
// output (POSIX) or on the named pipe `channel` (Windows). Returns the exit
// code.
int RunElevationHelper(const std::string& channel = "");
// The same for the arguments IsElevationHelperCall accepted.
int RunElevationHelper(const std::vector<std::string>& arguments);

}  // namespace velva::setup
