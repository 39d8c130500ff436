// Everything one installation run knows and collects: the settings and texts
// of the package, the folders chosen, what the actions made (removal records,
// start-menu folder, files that could not be written) and the journal that
// can take it all back.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "installer/actions/journal.h"
#include "installer/config/installer_texts.h"
#include "installer/config/setup_settings.h"
#include "platform/os/user_rights.h"
#include "setup_common/requesters.h"

namespace velva::installer {

struct InstallSession {
  std::string setupFolder;        // native, final "/"
  SetupSettings settings;         // after ReadSetupSettings
  InstallerTexts texts;
  bool wizard = false;            // false in silent mode
  std::string installFolder;      // native, final "/"; set when the installation starts
  std::string startMenuField;     // the start-menu text the user confirmed (relative)
  std::string startMenuFolder;    // full path with final "/" once CreateStartMenuEntries made it; else ""
  std::string desktopShortcut;    // full path of the desktop shortcut this run made; else ""
  bool loginAdmin = false;        // a login succeeded during this run
  std::vector<std::string> removalRecords;  // in the order made
  std::vector<std::string> unwrittenFiles;  // program files that could not be written
  std::string packageError;       // why "setup.pck" could not be unpacked (damaged, interrupted); else ""
  Journal journal;                // roll-back (installer/actions/journal.h)
  setup::Requesters* ui = nullptr;
  std::ostream* diagnostics = nullptr;  // notes on standard error when null
  int languageNumber = 0;         // LanguageNumber, for %LanguageID% in INI tasks
  // Whether the process has administrator rights; tests replace it.
  bool (*hasAdminRights)() = &os::EffectiveUserIsRoot;
};

}  // namespace velva::installer
