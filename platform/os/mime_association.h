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

namespace velva::os {

struct FileTypeAssociation {
  std::string extension;        // without the dot
  std::string description;      // of the file type; "" gives the program's name
  std::string program;          // absolute path of the program that opens such files
  std::string applicationName;  // file-name part of program; names the entry
  std::string icon;             // for the entry: picture path or icon-theme name; "" none
};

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

// Makes the program the opener of the extension's files. observer hears of
// every file and folder first; the database update comes last. False when
// the extension is unusable or a file could not be written (what was
// written stays; the caller's journal takes it back).
bool AssociateFileType(const FileTypeAssociation& association, const ChangeObserver& observer);

// Takes back what AssociateFileType did for ext and applicationName: the
// default and the added association when they name the entry, the type in the
// entry (the entry goes when no type is left), the package with the database
// update. True when nothing of it is left.
bool RemoveFileTypeAssociation(const std::string& extension, const std::string& applicationName);

}  // namespace velva::os
