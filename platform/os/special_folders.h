// Where the user's and the machine's standard folders are: the system's
// known folders on Windows; on Linux the XDG folders, HOME, TMPDIR and the
// DROVANIX_SYSROOT prefix (posix/xdg_folders.h). Every folder result is a
// native path ending in the system's separator, or "".
#pragma once

#include <string>

namespace velva::os {

// The user's home folder (HOME, or the user's profile folder); "" when
// unknown. No final separator.
std::string HomeDir();

// The folders that have no shell folder number; on Linux (right), what
// stands for them.
enum class SystemFolder {
  ProgramFiles,  // ~/.local/opt/ for a user, SYSROOT/opt/ for root
  CommonFiles,   // ProgramFiles + "common/"
  Temp,          // $TMPDIR when absolute, else /tmp/: the one temporary folder of the programs
  Windows,       // configuration folder: $XDG_CONFIG_HOME/ for a user, SYSROOT/etc/ for root
  System,        // shared libraries: ~/.local/lib/ for a user, SYSROOT/usr/local/lib/ for root
  Current,       // the process's working folder
};

// The folder's path with a final separator; "" when it cannot be determined.
std::string SystemFolderPath(SystemFolder which);

// The folder for a shell folder number (0 desktop, 2 start-menu programs,
// 5 documents, 7 startup, 20 fonts, 23 all users' programs, 26 application
// data, ...); on Windows also any other number the system knows. "" for
// numbers that have no equivalent here.
std::string ShellFolderPath(int code);

}  // namespace velva::os
