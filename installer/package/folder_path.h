// Creating the folders along a path, the way package extraction and the
// installation steps expect it.
#pragma once

#include <functional>
#include <string>

namespace velva::installer {

// Creates every folder along path whose prefix ends in a separator ("\" or
// "/"); a last component without a trailing separator is not created.
// Names are turned into native form first. Failures are silent: callers find
// out when they use the folder. folderCreating, when set, hears of each
// folder (native path) before it is made.
void CreateFolderPath(const std::string& path,
                      const std::function<void(const std::string&)>& folderCreating = {});

}  // namespace velva::installer
