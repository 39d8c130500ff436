// The check that the program about to be installed or removed is not
// running: its named mutex when the package names one, else the list of
// running programs.
#pragma once

#include <string>

namespace velva::setup {

// True when another process holds the named mutex `mutexName` (an flock-ed
// file in $XDG_RUNTIME_DIR; the name is sanitised into a file name).
bool MutexHeldElsewhere(const std::string& mutexName);

// True when any running process has that executable file name (file-name part,
// compared without regard to case; from /proc/<pid>/exe). False for "".
bool ProgramIsRunning(const std::string& exeName);

// The already-running check: the mutex when `mutexString` is not empty, else the process list.
bool ProgramAlreadyRunning(const std::string& mutexString, const std::string& progExe);

// True when a process runs the program file at `programPath` (absolute; the
// same file after links and "." or ".." are resolved), started by this user
// unless `anyUser`. Copies of the program elsewhere do not count. False for "".
bool ProgramFileIsRunning(const std::string& programPath, bool anyUser);

}  // namespace velva::setup
