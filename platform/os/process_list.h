// The programs running on this machine, as far as this process may see them:
// the executable of each process (/proc/<pid>/exe) and whose process it is.
#pragma once

#include <string>
#include <vector>

namespace velva::os {

// File-name part of the executable of every process whose executable can be
// read (a deleted one without its " (deleted)" mark). In /proc order.
std::vector<std::string> RunningExecutableNames();

struct RunningProgram {
  std::string path;        // the executable's full path (a deleted one without its " (deleted)" mark)
  bool ofThisUser = false;  // the process runs as this process's effective user
};

// Every process whose executable can be read, in /proc order.
std::vector<RunningProgram> RunningPrograms();

}  // namespace velva::os
