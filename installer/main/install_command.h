// Argument dispatch of the install program: the start-up that unpacks the
// appended package into the temporary setup folder, and support commands
// such as "--extract-only DIR". New commands add one entry to the table.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace velva::installer {

// Runs install with args (without the program name). Returns the exit code.
int RunInstallCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Unpacks the package appended to programPath into folder; 0 on success,
// 1 (message on err) when there is no package, it is damaged, or files could
// not be written.
int ExtractOnly(const std::string& programPath, const std::string& folder, std::ostream& out, std::ostream& err);

// Path of the running program (/proc/self/exe), or "".
std::string OwnProgramPath();

}  // namespace velva::installer
