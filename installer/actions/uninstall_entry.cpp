/*
 * Writes the installation's registry values through WriteRegistryJournaled, which records the old
 * value in the session journal before setting the new one. WriteUninstallEntry picks the root,
 * checks that it is writable and writes its values in a fixed order, stopping at the first key
 * that cannot be created. WritePreviousChoices always writes under the current user. Both do
 * nothing once termination has been requested.
 */
#include "installer/actions/uninstall_entry.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/os/folder_listing.h"
#include "platform/os/termination.h"
#include "platform/os/user_rights.h"
#include "setup_common/folders.h"
#include "setup_common/registry_values.h"

namespace velva::installer {

namespace {

constexpr char kUninstallKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

// Lowers byte by byte, with the unsigned char lambda parameter keeping std::tolower defined for
// bytes above 127.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

}  // namespace

std::string UninstallKeyName(const SetupSettings& settings) {
  // With an empty GUID and ProgLink "Tool", the key is the Uninstall key followed by "Tool".
  return kUninstallKey + (settings.guid.empty() ? settings.progLink : settings.guid);
}

std::string UninstallerPath(const std::string& installFolder) {
  std::string folder = setup::AddBackslash(installFolder);
  std::vector<std::string> names;
  // The first listed name matching "uninstall.exe" in any case wins. A failed listing or no match
  // falls back to the lower-case name.
  os::ListFolder(folder, names);
  for (const std::string& name : names)
    if (Lower(name) == "uninstall.exe") return folder + name;
  return folder + "uninstall.exe";
}

int WriteRegistryJournaled(InstallSession& session, os::RegistryRoot root, const std::string& key,
                           const std::string& name, const std::string& text) {
  // The journal entry is made even when the write that follows fails.
  session.journal.RegistryValueSetting(root, key, name);
  return setup::WriteRegistryString(root, key, name, text);
}

void WriteUninstallEntry(InstallSession& session, const std::string& publisher, const std::string& contact) {
  if (os::TerminationRequested()) return;
  const SetupSettings& s = session.settings;
  std::string key = UninstallKeyName(s);
  // Machine-wide with the administrator's rights, else the user's own list (Windows).
  const os::RegistryRoot root = os::UninstallListRoot();
  // An unwritable root ends the function silently, with nothing journaled or reported.
  if (!os::RegistryRootWritable(root)) return;
  const std::pair<const char*, std::string> values[] = {
      {"DisplayName", s.titel + "  " + s.version},
      {"DisplayIcon", setup::PathInsideFolder(session.installFolder, s.progExe)},
      {"Publisher", publisher},
      {"URLInfoAbout", s.web},
      {"HelpLink", s.web},
      {"Contact", contact},
      {"UninstallString", UninstallerPath(session.installFolder)},
  };
  // Only result 0, a key that could not be created, stops the loop. A value that fails to write
  // (1) is skipped, and the remaining values are still tried.
  for (const auto& [name, data] : values)
    if (WriteRegistryJournaled(session, root, key, name, data) == 0) return;
}

void WritePreviousChoices(InstallSession& session, bool desktopIcon) {
  // Without a GUID there is no key to keep the choices under, so nothing is written.
  if (os::TerminationRequested() || session.settings.guid.empty()) return;
  std::string key = PreviousChoicesKey(session.settings.guid);
  WriteRegistryJournaled(session, os::RegistryRoot::CurrentUser, key, "InstallDir", session.installFolder);
  WriteRegistryJournaled(session, os::RegistryRoot::CurrentUser, key, "StartMenu", session.startMenuField);
  WriteRegistryJournaled(session, os::RegistryRoot::CurrentUser, key, "DesktopIcon", desktopIcon ? "1" : "0");
}

}  // namespace velva::installer
