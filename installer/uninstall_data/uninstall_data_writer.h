// The installer's part of "uninstall.dat": after the program files are in
// place it adds what it made (installation folder, shortcuts, the removal
// records of its user tasks) and the uninstaller's texts to the file the
// package brought, keeping everything the package put there.
#pragma once

#include <string>
#include <vector>

#include "installer/config/installer_texts.h"
#include "setup_common/ini_file.h"

namespace velva::installer {

struct UninstallDataInput {
  std::string installFolder;    // native, final separator
  std::string progExe, guid;
  std::string progLink;         // "" is filled in from progExe
  std::string startMenuFolder;  // full path with final separator; "" when none was made
  std::string desktopShortcut;  // full path; "" when none was made
  bool loginAdmin = false;
  std::string startMenuExe;     // [StartMenue] Exe of setup.ini
  InstallerTexts texts;
  std::vector<std::string> removalRecords;  // in the order they were made
};

// ProgLink when set, else the text of ProgExe before its first ".".
std::string FilledProgLink(const std::string& progLink, const std::string& progExe);

// Writes the installer's groups into `data`, in this order: [Settings]
// ProgDir, ProgExe, GUID, ProgLink, StartMenu, DesktopIcon, LoginAdmin;
// [Language]; [StartMenu]; [UserTask] Number and Task1 .. TaskN.
void AddInstallerGroups(setup::IniFile& data, const UninstallDataInput& input);

// installation folder + "uninstall.dat"; "" when the installation folder is
// not an absolute folder path.
std::string UninstallDataPath(const UninstallDataInput& input);

// The file's new content: the file at UninstallDataPath (a missing one
// starts empty) with the installer's groups added.
std::string UninstallDataText(const UninstallDataInput& input);

// Writes UninstallDataText to UninstallDataPath. False when it could not be
// written or the installation folder is not an absolute folder path.
bool WriteUninstallDataFile(const UninstallDataInput& input);

}  // namespace velva::installer
