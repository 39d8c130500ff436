// Command line of dvpack: create, list, extract, installer, uninstall-data.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace velva::pack {

inline constexpr const char* kDvpackVersion = "1.0";

// Runs one dvpack command (args without the program name); messages go to
// out and err. Returns the process exit code: 0 success, 1 failure, 2 usage.
int RunDvpack(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace velva::pack
