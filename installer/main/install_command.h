// The install program's one command table: the default start-up that unpacks
// the appended package into the temporary setup folder, and the support
// commands ("--extract-only DIR", "--show-config DIR"). New commands add one
// entry to the table.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace velva::installer {

// Runs install with args (without the program name). Returns the exit code;
// 2 (with the usage on err) when a command has the wrong number of arguments.
int RunInstallCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Unpacks the package appended to programPath into folder; 0 on success,
// 1 (message on err) when there is no package, it is damaged, or files could
// not be written.
int ExtractOnly(const std::string& programPath, const std::string& folder, std::ostream& out, std::ostream& err);

}  // namespace velva::installer
