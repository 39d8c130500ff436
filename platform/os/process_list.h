// The programs running on this machine, as far as this process may see them:
// the file name of each process's executable (/proc/<pid>/exe).
#pragma once

#include <string>
#include <vector>

namespace velva::os {

// File-name part of the executable of every process whose executable can be
// read (a deleted one without its " (deleted)" mark). In /proc order.
std::vector<std::string> RunningExecutableNames();

}  // namespace velva::os
