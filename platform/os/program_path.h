// Where the running program's own file is: the installer finds its appended
// package there, the run-time error report its line information.
#pragma once

#include <string>

namespace velva::os {

// The absolute path of the running executable, links resolved; "" when the
// system cannot tell.
std::string ProgramPath();

// The folder of ProgramPath() with a final "/"; "" when unknown.
std::string ProgramFolder();

}  // namespace velva::os
