// After a successful administrator login, operations the process may not do
// itself are retried through a privileged helper with the rights of the
// account the user named. Every function returns false when no elevation is
// active. Elevated writes refuse symbolic links exactly like ordinary ones.
#pragma once

#include <string>
#include <string_view>

namespace velva::setup {

bool ElevationActive();
bool ElevatedEnsureFolder(const std::string& folder);                  // with parents
bool ElevatedWriteFile(const std::string& path, std::string_view data);  // replaces
bool ElevatedCopyFile(const std::string& source, const std::string& target);
void EndElevation();  // at the end of the installer and the uninstaller

}  // namespace velva::setup
