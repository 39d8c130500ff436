// The package author's check: what the installer would make of a setup
// folder ("setup.ini" and language files), printed without installing.
#pragma once

#include <ostream>
#include <string>

namespace velva::installer {

// Reads `dir` as the setup folder and prints every setting, the language
// choice, the previous installation's choices, every derived value and the 79
// texts (line feeds shown as "\n"). Never opens a window: where the installer
// would ask for the language, the report says so and uses the defaults.
// Returns 0, or 1 (with a message) when `dir` is not a folder.
int ShowConfig(const std::string& dir, std::ostream& out);

}  // namespace velva::installer
