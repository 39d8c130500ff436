// Shortcuts of an installation: the program on the desktop, the start-menu
// folder with its entries (a sub-menu of the desktop's application menu),
// and the general shortcut writer the user tasks use. A shortcut is a
// freedesktop ".desktop" entry (os::kLinkExtension).
#pragma once

#include <string>

#include "installer/actions/install_session.h"
#include "installer/actions/journal.h"

namespace velva::installer {

struct ShortcutRequest {
  std::string target;         // native path, or an address ("https://...", "mailto:...")
  std::string linkFile;       // full native path of the shortcut file to write
  std::string workingFolder;  // native; "" for none
  std::string arguments;      // one command line; split into separate arguments
  int showCommand = 1;        // window state: shortcuts always start a normal window
  std::string description;    // the entry's comment
  int hotKey = 0;             // shortcuts carry none
  std::string iconFile;       // "|" means the target
  int iconIndex = 0;          // -1 is taken as 0
  std::string categories = {};   // ";"-separated menu categories of a program's entry; "" none
  std::string windowClass = {};  // the class of the started program's windows; "" unknown
  // (both used where shortcuts are menu entries)
};

// Writes the shortcut (os::WriteShortcut): an address opens in the user's
// browser or mail program, anything else starts the target with the
// arguments in the working folder. With a journal the file is recorded
// first. True when the file was written.
bool CreateShortcut(const ShortcutRequest& request, Journal* journal = nullptr);

// The program's shortcut on the desktop: ProgLink + the link extension in
// the user's desktop folder (assumed to exist), pointing at installation
// folder + ProgExe. session.desktopShortcut names it afterwards (wizard and
// silent mode alike, so the uninstaller removes it). The program's entries
// (here and in the start menu) carry [StartMenue] Categories and Comment when
// set, and the program's window class.
bool CreateDesktopShortcut(InstallSession& session);

// Creates the start-menu folder (relative to the start-menu programs folder;
// "" takes ProgExe up to its first ".") with the entries for ProgExe, Exe,
// Help, URL and the uninstaller, makes it a sub-menu of the application menu
// and sets session.startMenuFolder to its full path with final "/". False
// when the folder leaves the programs folder or cannot be made.
bool CreateStartMenuEntries(InstallSession& session, const std::string& folder);

// Makes the system show session.startMenuFolder again after more shortcuts
// were put there (user tasks); nothing when there is none.
void RefreshStartMenu(InstallSession& session);

// The window class a program of this system gives its windows: its file
// name up to the first ".", in lower case ("Velvadeck.exe": "velvadeck").
std::string WindowClassOf(const std::string& program);

// The shortcut file name for a link name: a final ".lnk" (a package written
// for the other platform) is dropped, then the link extension is added
// unless the name already ends in it.
std::string LinkFileName(const std::string& linkName);

}  // namespace velva::installer
