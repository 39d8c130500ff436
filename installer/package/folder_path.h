// Creating the folders along a path, the way package extraction and the
// installation steps expect it.
#pragma once

#include <string>

namespace velva::installer {

// Creates every folder along path whose prefix ends in a separator ("\" or
// "/"); a last component without a trailing separator is not created.
// Names are turned into native form first. Failures are silent: callers find
// out when they use the folder.
void CreateFolderPath(const std::string& path);

}  // namespace velva::installer
