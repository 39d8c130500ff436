// The installation's registry values: the entry in the system's list of
// installed programs, the previous choices kept for the next run, and the
// journaled string write every action uses.
#pragma once

#include <string>

#include "installer/actions/install_session.h"
#include "platform/os/registry_store.h"

namespace velva::installer {

// The uninstall key below the local machine:
// "Software\Microsoft\Windows\CurrentVersion\Uninstall\" + GUID, or + ProgLink
// when GUID is empty.
std::string UninstallKeyName(const SetupSettings& settings);

// The uninstaller in the installation folder: the file there whose name is
// "uninstall.exe" without regard to case (the package carries
// "Uninstall.exe"); installation folder + "uninstall.exe" when none is.
std::string UninstallerPath(const std::string& installFolder);

// DisplayName (Titel, two spaces, Version), DisplayIcon, Publisher,
// URLInfoAbout, HelpLink, Contact and UninstallString (the uninstaller as it
// really lies in the folder) under the uninstall key. Nothing is written,
// and nothing reported, when the key cannot be created (no administrator
// rights).
void WriteUninstallEntry(InstallSession& session, const std::string& publisher, const std::string& contact);

// InstallDir, StartMenu (the confirmed start-menu text) and DesktopIcon
// ("1"/"0") under the current user's "SOFTWARE\Drovanix\" + GUID; nothing
// when GUID is empty.
void WritePreviousChoices(InstallSession& session, bool desktopIcon);

// WriteRegistryString with the old value recorded in the journal first.
// 0 = key not created, 1 = value not written, 2 = written.
int WriteRegistryJournaled(InstallSession& session, os::RegistryRoot root, const std::string& key,
                           const std::string& name, const std::string& text);

}  // namespace velva::installer
