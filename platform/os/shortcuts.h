// Shortcuts, start-menu folders and file associations in the installer's
// terms; the form they take is the backend's business. On Windows a shortcut
// is a ".lnk" file written through the shell's link object, a start-menu
// folder a plain folder in the start menu's Programs folder, an association
// the classes-root keys (written by the caller through the registry store)
// announced to the shell. Elsewhere a shortcut is a freedesktop ".desktop"
// entry, a start-menu folder a sub-menu of the application menu, and an
// association a MIME type with its default opener.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/os/change_observer.h"

namespace velva::os {

// The extension of a shortcut file on this system (".lnk" or ".desktop").
const char* ShortcutExtension();

struct Shortcut {
  std::string target;         // absolute native path, or an address ("https://...", "mailto:...", "www...")
  std::vector<std::string> arguments;  // handed to the target one by one
  std::string workingFolder;  // native; "" for none
  std::string iconFile;       // native path of the icon source; "" means the target
  int iconIndex = 0;          // icon number in the icon file (0 and up)
  std::string description;    // the shortcut's comment; "" for none
  std::string categories;     // ";"-separated menu categories of a program's entry (desktop entries only)
  std::string windowClass;    // class of the started program's windows (desktop entries only)
};

// True for targets that are addresses rather than paths: a scheme of two or
// more letters before ":" ("https:", "mailto:"), or a text starting "www.".
bool IsAddressTarget(const std::string& target);

// Writes the shortcut file at linkFile (absolute, ending in
// ShortcutExtension()), replacing one that is there. An address becomes a
// shortcut that opens it in the user's browser or mail program. False when
// the file could not be written.
bool WriteShortcut(const std::string& linkFile, const Shortcut& shortcut);

// What a shortcut file says, as far as this system's form records it (for
// tests and checks); nullopt when it cannot be read.
std::optional<Shortcut> ReadShortcut(const std::string& linkFile);

// Makes the system show the start-menu folder (absolute, final separator
// optional) with the shortcuts now in it; call again after adding some.
// observer hears of every file and folder made for it first. False when the
// folder is missing (Windows) or lies outside the application menu, or a
// menu file could not be written (elsewhere).
bool RefreshStartMenuFolder(const std::string& folder, const ChangeObserver& observer);

// Takes back what RefreshStartMenuFolder made for the folder; the folder and
// its shortcuts are left to the caller. True when nothing of it is left.
bool RemoveStartMenuFolder(const std::string& folder);

struct FileTypeAssociation {
  std::string extension;        // without the dot
  std::string description;      // of the file type; "" gives the program's name
  std::string program;          // absolute native path of the program that opens such files
  std::string applicationName;  // file-name part of program
  std::string iconFile;         // icon source of the type's files; "" means the program
};

// Makes the program the opener of the extension's files, beyond the
// classes-root keys the caller has written. observer hears of every file and
// folder first. False when something could not be written (what was written
// stays; the caller's journal takes it back, then runs FileTypeRollback()).
bool AssociateFileType(const FileTypeAssociation& association, const ChangeObserver& observer);

// What must run once an association's files and keys were taken back, so the
// system forgets it. Take it before AssociateFileType.
std::function<void()> FileTypeRollback();

// Takes back what AssociateFileType did for extension and applicationName
// (the caller removes the classes-root keys). True when nothing is left.
bool RemoveFileTypeAssociation(const std::string& extension, const std::string& applicationName);

}  // namespace velva::os
