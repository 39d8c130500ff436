// File types opened by a program, the freedesktop way: the extension's MIME
// type (the one the shared MIME database knows, else a new
// "application/x-<ext>" described by a package in $XDG_DATA_HOME/mime/
// packages/ and compiled with update-mime-database), a hidden ".desktop"
// entry that starts the program with the file, and that entry as the type's
// default in $XDG_CONFIG_HOME/mimeapps.list.
#pragma once

#include <string>
#include <string_view>

#include "platform/os/change_observer.h"
#include "platform/os/shortcuts.h"  // FileTypeAssociation and the operations on it

namespace velva::os {


// The type of "*.ext" in a globs2 text ("weight:type:glob[:flags]" lines):
// the heaviest line whose glob is exactly "*." + ext, compared without regard
// to case unless the line carries the "cs" flag. "" when none matches.
std::string FindGlobType(std::string_view globs2, const std::string& extension);

// True when ext can stand in a glob and a type name: not empty, at most 64
// bytes, none of "/", "*", "?", "[", "]", "\", blanks or control characters.
bool UsableExtension(const std::string& extension);

// The extension's type: what the system's MIME database (the globs2 files of
// $XDG_DATA_DIRS) says, else "application/x-" + the extension in lower case
// (bytes a type name cannot hold become "_"). "" for an unusable extension.
std::string MimeTypeForExtension(const std::string& extension);

// Where the pieces go ("" when the data folder is unknown).
std::string MimeDatabaseFolder();                               // $XDG_DATA_HOME/mime/
std::string MimePackagePath(const std::string& extension);      // .../mime/packages/drovanix-<ext>.xml
std::string AssociationEntryPath(const std::string& applicationName);  // .../applications/drovanix-open-<name>.desktop
std::string MimeAppsListPath();                                 // $XDG_CONFIG_HOME/mimeapps.list

// Runs update-mime-database (by absolute path) on MimeDatabaseFolder();
// false when it is missing or fails.
bool UpdateMimeDatabase();

// AssociateFileType, FileTypeRollback and RemoveFileTypeAssociation
// (platform/os/shortcuts.h) are implemented here with the pieces above.

}  // namespace velva::os
