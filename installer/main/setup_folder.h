// The temporary setup folder the installer unpacks its own package into, and
// the start-up sequence that fills it.
#pragma once

#include <functional>
#include <string>

namespace velva::installer {

// Creates base + NewGuidText() + "/" private to the user (owner only). Fails
// when the folder already exists or cannot be made. Returns the path with its
// final separator, or "" on failure.
std::string CreateSetupFolder(const std::string& base);

// Deletes the files directly inside folder, then the folder itself; a folder
// that still holds a sub-folder stays behind. Links are removed, not followed.
void RemoveSetupFolder(const std::string& folder);

struct StartupResult {
  std::string setupFolder;  // with final separator; "" when it could not be created
  std::string configPath;   // setupFolder + "setup.ini"
  bool unpacked = false;    // false: the copy-failure message is due
  std::string error;        // why, for the user
};

// Start-up of the installer: sets "SetupExeDir" to the program's folder,
// creates the setup folder in the system's temporary folder (the one rule of
// os::SystemFolderPath: an absolute $TMPDIR, else /tmp/) and unpacks the
// package appended to programPath into it. When the folder cannot be
// created, retryAfterLogin (the administrator login, when set) is asked once
// whether to try again.
StartupResult PrepareSetupFolder(const std::string& programPath,
                                 const std::function<bool()>& retryAfterLogin = {});

}  // namespace velva::installer
