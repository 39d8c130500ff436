// The setup program's options: "/Q" (silent), "/P:folder" (installation
// folder), "/S:folder" (start-menu folder), "/R:n" (hook mode). "-" may stand
// for "/"; the letter is compared without regard to case; the value starts
// after the one separator character. Reading stops at the first empty
// argument; anything else is ignored.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace velva::installer {

// Which hook programs run: 1 before and after, 2 only before, 3 only after,
// anything else none.
struct HookMode {
  int value = 1;
  bool RunsBefore() const { return value == 1 || value == 2; }
  bool RunsAfter() const { return value == 1 || value == 3; }
};

struct SetupOptions {
  bool quiet = false;
  std::optional<std::string> installFolder;
  std::optional<std::string> startMenuFolder;
  HookMode hooks;
};

// Reads the options from `args` (without the program name).
SetupOptions ParseSetupOptions(const std::vector<std::string>& args);

}  // namespace velva::installer
